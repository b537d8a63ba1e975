// "Quit Rally Beat?" over the song list: YES asks the app to end, NO (or back) closes the
// question and the list stays. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Application;
}

class QuitQuestion : public engine::Component {
 public:
  // Bound by the scene when the app is there to end (null: YES only closes the question).
  engine::Application* application = nullptr;

  void Inject(engine::Injector& in) override;

  void Ask();
  void Yes();
  void No();
  bool IsAsking() const;
};
