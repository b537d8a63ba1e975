/*
 * Turns SDL controller events into presses and releases on an InputCollector. HandleEvent is the
 * entry: device events open and close controllers, while button and stick events end in key calls.
 * The four directions go through Hold, which merges D-pad and stick into one key state; the other
 * buttons pass straight on. That direction state is shared by all open controllers, not kept per
 * controller.
 */
#include "engine/platform/sdl/Gamepads.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Of the stick's travel (32767): past half way pushes, back under a third lets go.
constexpr int kPushed = 16384;
constexpr int kLetGo = 10923;

}  // namespace

// On failure the object stays usable but idle, with started_ false. A mappings file that cannot be
// read only costs its mappings, as support is already running by then.
Gamepads::Gamepads(const std::string& mappingsFile) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("GAMEPAD: no controller support: ") + SDL_GetError());
    return;
  }
  started_ = true;
  if (!mappingsFile.empty()) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
    if (added < 0)
      Log::Warning("GAMEPAD: cannot read the controller mappings in " + mappingsFile + ": " + SDL_GetError());
    else
      Log::Info("GAMEPAD: " + std::to_string(added) + " controller mappings from " + mappingsFile);
  }
  // Controllers already plugged in arrive as added events too.
}

// Controllers are closed before the subsystem that owns them is shut down, and the subsystem is
// left alone if it never started.
Gamepads::~Gamepads() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Key Gamepads::KeyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return Key::None;
  }
}

void Gamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("GAMEPAD: cannot open a controller: ") + SDL_GetError());
    return;
  }
  // The device index changes as controllers come and go; the instance id stays with one
  // connection, so duplicates are found by id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (SDL_GameController* known : open_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) {
      SDL_GameControllerClose(controller);  // already open: SDL counts the second open
      return;
    }
  open_.push_back(controller);
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("GAMEPAD: connected ") + (name ? name : "a controller"));
}

// Takes an instance id, where Open takes a device index. An id that was never opened changes
// nothing.
void Gamepads::Close(SDL_JoystickID id, InputCollector& input) {
  const auto found = std::find_if(open_.begin(), open_.end(), [id](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
  });
  if (found == open_.end()) return;
  SDL_GameControllerClose(*found);
  open_.erase(found);
  Log::Info("GAMEPAD: disconnected");
  // What it held goes up with it.
  for (Direction& direction : directions_) {
    Hold(direction, kDpad, false, input);
    Hold(direction, kStick, false, input);
  }
  for (const Key key : {Key::PadA, Key::PadB, Key::PadX, Key::PadY, Key::PadBack, Key::PadStart})
    input.KeyReleased(key);
}

// Null for keys that are not directions, which is how HandleEvent tells D-pad buttons from the
// rest. StickMoved asks only for the four listed keys, so it uses the result unchecked.
Gamepads::Direction* Gamepads::DirectionOf(Key key) {
  for (Direction& direction : directions_)
    if (direction.key == key) return &direction;
  return nullptr;
}

// Sends a key only when heldBy leaves or returns to 0. D-pad down gives 1 and a press; the stick
// joining gives 3, silently; D-pad up leaves 2, still held; the stick letting go gives 0 and the
// release.
void Gamepads::Hold(Direction& direction, Source source, bool held, InputCollector& input) {
  const int before = direction.heldBy;
  direction.heldBy = held ? (before | source) : (before & ~source);
  if (before == 0 && direction.heldBy != 0) input.KeyPressed(direction.key);
  if (before != 0 && direction.heldBy == 0) input.KeyReleased(direction.key);
}

void Gamepads::StickMoved(int axis, int value, InputCollector& input) {
  Direction* negative = DirectionOf(axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::PadLeft : Key::PadUp);
  Direction* positive = DirectionOf(axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::PadRight : Key::PadDown);
  // Both ends of the axis are checked on every move, so a stick flung from left to right releases
  // one and presses the other in one call. At -20000 left sees 20000 and is held; at -12000 it
  // stays held; at -10000 it lets go.
  for (auto [direction, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
    const int along = sign * value;
    const bool held = (direction->heldBy & kStick) != 0;
    if (!held && along >= kPushed) Hold(*direction, kStick, true, input);
    if (held && along < kLetGo) Hold(*direction, kStick, false, input);
  }
}

bool Gamepads::HandleEvent(const SDL_Event& event, InputCollector& input) {
  switch (event.type) {
    // For an added device `which` is a device index, for a removed one an instance id.
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, input); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const Key key = KeyOfButton(event.cbutton.button);
      if (Direction* direction = DirectionOf(key))
        Hold(*direction, kDpad, down, input);
      else if (key != Key::None && down)
        input.KeyPressed(key);
      else if (key != Key::None)
        input.KeyReleased(key);
      // Handled even when the button has no key, so the caller looks no further.
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        StickMoved(event.caxis.axis, event.caxis.value, input);
      return true;
    default: return false;
  }
}

// Sends no releases itself: the caller has to release the collector's keys too. Clearing heldBy
// matters because Hold presses a key only from 0.
void Gamepads::ReleaseAll() {
  for (Direction& direction : directions_) direction.heldBy = 0;
}

}  // namespace engine
