// A game controller SDL makes in memory (SDL's virtual joystick): plugged in and out by a test,
// its buttons pressed by hand, with no device and no kernel support needed.
#pragma once

#include <SDL.h>

namespace testsupport {

// Plugs one in; its device index, or -1 with SDL_GetError() saying why.
inline int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace testsupport
