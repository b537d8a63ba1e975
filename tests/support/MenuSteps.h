// Steps through the game's screens the way a player does, for tests of a loaded game session:
// the song list of a first launch, a press and release on a named control, and a key's press.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UIPointer.h"
#include "scene/session/GameSession.h"
#include "services/GlobalInfos.h"

namespace testsupport {

// The song list as a first launch shows it (no current song), after the loading overlay.
inline void ShowSongList(GameSession& session) {
  std::string error;
  ASSERT_TRUE(session.Start(session.gameConfig().songsList.front(), &error)) << error;
  GlobalInfos::currentSongData.reset();
  session.engine().LoadScene("match");
  for (int i = 0; i < 60; ++i) session.Frame(session.engine().input().HeldState(), 1.0 / 60.0);
  const engine::GameObject* list = session.scene().FindObject("songList");
  ASSERT_TRUE(list && list->activeInHierarchy()) << "no song list after a second";
}

inline void PressControl(GameSession& session, const std::string& control) {
  const auto point = engine::FindControlPoint(session.scene(), control);
  ASSERT_TRUE(point) << "no control '" << control << "' to press";
  engine::InputFrame in = session.engine().input().HeldState();
  in.pointerX = point->x;
  in.pointerY = point->y;
  in.pointerPressed = in.pointerDown = true;
  session.Frame(in, 1.0 / 60.0);
  in = session.engine().input().HeldState();
  in.pointerPressed = false;
  in.pointerUp = true;
  session.Frame(in, 1.0 / 60.0);
}

// A key going down for one frame and up on the next.
inline void PressKey(GameSession& session, engine::Key key) {
  engine::InputFrame in = session.engine().input().HeldState();
  in.keysHeld.Set(key);
  in.keysDown.Set(key);
  session.Frame(in, 1.0 / 60.0);
  in = session.engine().input().HeldState();
  in.keysHeld.Clear();
  session.Frame(in, 1.0 / 60.0);
}

}  // namespace testsupport
