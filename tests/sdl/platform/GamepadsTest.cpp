// Game controllers through SDL's game-controller API, with a virtual controller SDL makes in
// memory (no device, no kernel support needed): plugged in while the game runs it is opened,
// its buttons and its D-pad give the Pad keys, its left stick past half way holds a direction
// until it comes back under a third, and unplugging it lets go of what it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputCollector.h"
#include "engine/platform/sdl/Gamepads.h"
#include "tests/support/VirtualPad.h"

namespace engine {
namespace {

class GamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); }

  // Reads SDL's pending events into the controllers and the collector.
  void Pump(Gamepads& pads) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.HandleEvent(event, input);
  }

  InputCollector input;
};

TEST_F(GamepadsTest, APadPluggedInWhilePlayingGivesItsButtonsAndStickAsKeysAndLetsGoWhenUnplugged) {
  Gamepads pads;
  ASSERT_TRUE(pads.started());
  Pump(pads);
  EXPECT_EQ(pads.count(), 0);
  const int device = testsupport::AttachVirtualPad();
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump(pads);
  ASSERT_EQ(pads.count(), 1);
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);

  auto button = [&](SDL_GameControllerButton which, bool down) {
    SDL_JoystickSetVirtualButton(stick, which, down ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickUpdate();
    Pump(pads);
  };
  auto axis = [&](SDL_GameControllerAxis which, int value) {
    SDL_JoystickSetVirtualAxis(stick, which, static_cast<Sint16>(value));
    SDL_JoystickUpdate();
    Pump(pads);
  };

  const struct {
    SDL_GameControllerButton button;
    Key key;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadA},
                 {SDL_CONTROLLER_BUTTON_B, Key::PadB},
                 {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown}};
  for (const auto& c : buttons) {
    SCOPED_TRACE(static_cast<int>(c.key));
    button(c.button, true);
    InputFrame frame = input.TakeFrame();
    EXPECT_TRUE(frame.keysDown.Has(c.key));
    EXPECT_TRUE(frame.keysHeld.Has(c.key));
    button(c.button, false);
    EXPECT_FALSE(input.TakeFrame().keysHeld.Has(c.key));
  }

  // The stick: past half way pushes, a third still holds, under a third lets go.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);
  EXPECT_FALSE(input.TakeFrame().keysHeld.Has(Key::PadRight));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_TRUE(input.TakeFrame().keysDown.Has(Key::PadRight));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);
  EXPECT_TRUE(input.TakeFrame().keysHeld.Has(Key::PadRight));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 5000);
  EXPECT_FALSE(input.TakeFrame().keysHeld.Has(Key::PadRight));
  axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_TRUE(input.TakeFrame().keysHeld.Has(Key::PadLeft));

  // Left held by both the stick and the D-pad: it goes up only when both let go.
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_TRUE(input.TakeFrame().keysHeld.Has(Key::PadLeft));
  button(SDL_CONTROLLER_BUTTON_A, true);

  // Unplugged while it holds Left and A: both go up.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  Pump(pads);
  EXPECT_EQ(pads.count(), 0);
  const InputFrame after = input.TakeFrame();
  EXPECT_FALSE(after.keysHeld.Has(Key::PadLeft));
  EXPECT_FALSE(after.keysHeld.Has(Key::PadA));
}

}  // namespace
}  // namespace engine
