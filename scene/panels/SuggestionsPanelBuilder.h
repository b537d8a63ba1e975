// Builds the result screen's song suggestions: a heading and a few song panels, each filled
// with a song drawn at random when the result screen opens; pressing one plays that song (or
// unlocks it after an ad). Main thread only.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class SuggestionsPanelBuilder {
 public:
  SuggestionsPanelBuilder() = delete;

  static constexpr int kSuggestions = 2;

  // Under `parent`, with its top at `top` pixels from the parent's top.
  static engine::GameObject& Build(engine::Scene& scene, engine::GameObject& parent, float top);
};
