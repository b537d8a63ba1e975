// The song list as `rallybeat --list-songs` prints it: every song of the game configuration,
// then the player's own, each with its title, whether it is unlocked, its stored stars and
// where it comes from (bundled with the game or the player's). Reading it writes nothing.
#pragma once

#include <ostream>

#include "scene/session/GameSession.h"

namespace app {

class SongListing {
 public:
  SongListing() = delete;

  // `session` must be loaded.
  static void Print(const GameSession& session, std::ostream& out);
  // Loads a session with these options and prints its songs; the exit code.
  static int Run(const SessionOptions& options);
};

}  // namespace app
