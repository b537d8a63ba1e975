// Builds the continue offer: a card over the dimmed court with the countdown's number, the
// continue control (after a rewarded ad) and the no-thanks control that shows once the count
// is over. The panel is inactive at scene start, so its count starts when the offer first
// shows. Main thread only.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class ContinuePanelBuilder {
 public:
  ContinuePanelBuilder() = delete;

  static constexpr int kOrder = 30;
  // The count: from this number down to 0, one a second.
  static constexpr int kFirstNumber = 5;
  static constexpr int kLastNumber = 0;

  static engine::GameObject& Build(engine::Scene& scene);
};
