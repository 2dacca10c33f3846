// The open pads are this module's only state, touched on the main thread only.
#include "platform/gamepad.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/sound.h"

namespace {

struct GamepadState {
  bool Started;
  std::vector<SDL_GameController*> Pads;
  int Pulled;  // since the last poll
};
GamepadState Gamepad;

void OpenPad(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (!pad) return;
  for (SDL_GameController* open : Gamepad.Pads)
    if (open == pad) {
      SDL_GameControllerClose(pad);  // already ours: opening again only counted a reference
      return;
    }
  Gamepad.Pads.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
  std::vector<SDL_GameController*>& pads = Gamepad.Pads;
  for (size_t i = 0; i < pads.size(); i++) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) != id) continue;
    SDL_GameControllerClose(pads[i]);
    pads.erase(pads.begin() + static_cast<long>(i));
    Gamepad.Pulled++;
    return;
  }
}

}  // namespace

void SetupGamepad() {
  ShutdownGamepad();
  // SDL would otherwise catch INT and TERM itself and turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // there is no SDL window to have the focus
  Gamepad.Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!Gamepad.Started) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) OpenPad(i);  // also announced as events: opened once
}

void ShutdownGamepad() {
  for (SDL_GameController* pad : Gamepad.Pads) SDL_GameControllerClose(pad);
  if (Gamepad.Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Gamepad = {};
}

bool GamepadStarted() { return Gamepad.Started; }
int GamepadsOpen() { return static_cast<int>(Gamepad.Pads.size()); }

PadReport PollGamepad() {
  PadReport report = {};
  if (!Gamepad.Started) return report;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) OpenPad(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) ClosePad(event.cdevice.which);
  }
  report.Pulled = Gamepad.Pulled;
  Gamepad.Pulled = 0;
  bool* held = report.Held;
  for (SDL_GameController* pad : Gamepad.Pads) {
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    held[PadLeft] |= x < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    held[PadRight] |= x > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    held[PadUp] |= y < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    held[PadDown] |= y > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    held[PadSouth] |= button(SDL_CONTROLLER_BUTTON_A);
    held[PadBack] |= button(SDL_CONTROLLER_BUTTON_BACK);
    held[PadStart] |= button(SDL_CONTROLLER_BUTTON_START);
    held[PadNorth] |= button(SDL_CONTROLLER_BUTTON_Y);
  }
  return report;
}

void RumbleOnImpact() {
  if (SoundMuted()) return;
  for (SDL_GameController* pad : Gamepad.Pads) SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, 180);
}
