// The song list as the player sees it: for every song panel of the shown list, in list order,
// the song's title, whether it is unlocked (it has a stored record) and the stars its panel lit (the best
// of its records). A run's
// report keeps the list as it first showed. Main thread only.
#pragma once

#include <vector>

#include "scene/run/RunReport.h"

namespace engine {
class Scene;
}

class CatalogSnapshot {
 public:
  CatalogSnapshot() = delete;

  // Empty when `scene` shows no song list with songs in it.
  static std::vector<RunReport::CatalogEntry> Take(const engine::Scene& scene);
};
