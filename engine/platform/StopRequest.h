// A run asked to stop from outside (Ctrl+C, SIGINT; or SIGTERM, as a system shutting down sends):
// once Install has run, the first such signal is only noted, so the run can end its frame, stop
// and write what it made (its mix, its report) as on any other stop. A second signal ends the
// process at once, as if nothing had been installed. Any thread may ask.
#pragma once

namespace engine {

class StopRequest {
 public:
  StopRequest() = delete;

  // Takes SIGINT and SIGTERM over for the rest of the process.
  static void Install();
  // Whether a stop signal has come since Install.
  static bool Requested();
  // Forgets a signal that came (for tests).
  static void Clear();
};

}  // namespace engine
