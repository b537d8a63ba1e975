// A headless run of the engine on the manual clock that prints what happened: the stand-in for
// the game until the match scene exists.
#pragma once

#include <cstdint>
#include <ostream>

namespace app {

struct EngineDemoOptions {
  double seconds = 5.0;
  double frameDelta = 1.0 / 60.0;
};

int RunEngineDemo(const EngineDemoOptions& options, std::ostream& out);

}  // namespace app
