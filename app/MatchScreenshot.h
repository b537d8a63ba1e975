// One frame of a scene drawn by the software renderer into a 540 x 960 picture in memory and
// written as a PNG: the screenshots of headless runs, which need no display. Main thread only.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

class MatchScreenshot {
 public:
  MatchScreenshot() = delete;

  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // False with one line in `error` when the file cannot be written.
  static bool Save(const engine::Scene& scene, const std::string& path, std::string* error);
};

}  // namespace app
