// A player's press and release on a named control of a running game session, in two frames,
// for tests that go through the game's screens the way a player does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIPointer.h"
#include "scene/GameSession.h"

namespace testsupport {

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

}  // namespace testsupport
