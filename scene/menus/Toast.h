// A short line at the bottom of the screen for a moment ("Screenshot saved", "Sound off"), over
// every screen, gone after its seconds of real time. A new one replaces the one showing. Main
// thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class UIText;
}  // namespace engine

class Toast : public engine::Component {
 public:
  static constexpr int kOrder = 97;

  static void Show(engine::Scene& scene, const std::string& text, double seconds);

  void OnFrame() override;

 private:
  engine::UIText* text_ = nullptr;
  double left_ = 0.0;
};
