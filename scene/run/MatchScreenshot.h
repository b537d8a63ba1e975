// One frame of a scene drawn by the software renderer into a picture in memory and written as
// a PNG or JPEG (by the file name): the screenshots of headless runs and of a running window,
// which need no display. Main thread only.
#pragma once

#include <string>

namespace engine {
class Scene;
}

class MatchScreenshot {
 public:
  MatchScreenshot() = delete;

  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // False with one line in `error` when the file cannot be written.
  static bool Save(const engine::Scene& scene, const std::string& path, std::string* error, int width = kWidth,
                   int height = kHeight);
};
