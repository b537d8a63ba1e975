// Fades an effect mesh away once it becomes active: its "_TintColor" drops to alpha 0.1 in
// 0.1 s, holds for 0.1 s of game time, then fades to 0 over 1 s. The object stays in place,
// fully transparent. A pooled splash switched on again starts over from its first colour.
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Color.h"

namespace engine {
class MeshRenderer;
}

class BlockDisapear : public engine::Component {
 public:
  static constexpr const char* kTintColor = "_TintColor";

  // The renderer whose own material fades; set by the scene.
  engine::MeshRenderer* meshRenderer = nullptr;

  void OnEnable() override;
  void OnStart() override;
  // A copied splash fades its own renderer, not the template's.
  void RemapCopiedReferences(const engine::CopyMap& map) override;

 private:
  engine::Routine Fade(bool afterAFrame);

  bool started_ = false;
  engine::Color firstTint_;
};
