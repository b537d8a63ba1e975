// ALSA's library prints its own diagnostics on the error output when it looks for a sound card
// (eight lines of configuration errors on a machine without one). The game says in one line of
// its own that it runs silent and why, so those lines are kept off the console.
#pragma once

namespace app {

class AlsaMessages {
 public:
  AlsaMessages() = delete;

  // Drops ALSA's library messages for the rest of the process; call before audio starts.
  static void Silence();
};

}  // namespace app
