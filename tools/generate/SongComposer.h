// Turns a recipe into a score: the arrangement (intro, build, drop, outro), the drum, bass and
// chord patterns played bar by bar, and a lead melody drawn from the recipe's seed. The same
// recipe always gives the same score. Note times are whole samples at the given rate, so the
// times the ground truth records are exactly where the renderer starts each note.
#pragma once

#include "tools/generate/Score.h"
#include "tools/generate/SongRecipe.h"

namespace tools {

class SongComposer {
 public:
  static Score Compose(const SongRecipe& recipe, int sampleRate);
};

}  // namespace tools
