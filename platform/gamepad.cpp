// The key array is written by the library's keyboard thread and, for the keys
// a pad can hold, here once per iteration: key[k] is the keyboard's own state
// or the pad's, whichever holds it. A key no pad has held is never touched.
#include "platform/gamepad.h"

#include <SDL2/SDL.h>
#include <allegro.h>

#include <atomic>
#include <vector>

#include "program/pause.h"
#include "platform/sound.h"

static bool Started;
static std::vector<SDL_GameController*> Pads;

enum PadKeys { PadLeft, PadRight, PadUp, PadDown, PadFire, PadBack, PadPause, PadControls, PadKeyCount };
static const int KeyOf[PadKeyCount] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC, KEY_P, KEY_K};
static bool PadHeld[PadKeyCount];                  // the pad held it at the last poll
static std::atomic<bool> KeyboardHolds[KEY_MAX];  // written on the library's thread

void OnKeyboardEvent(int scancode) {
  int k = scancode & 0x7F;
  if (k > 0 && k < KEY_MAX) KeyboardHolds[k].store((scancode & 0x80) == 0);
}
END_OF_FUNCTION(OnKeyboardEvent)

void ResetGamepad() {
  for (bool& h : PadHeld) h = false;
  for (auto& h : KeyboardHolds) h.store(false);
}

static void OpenPad(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (!pad) return;
  for (SDL_GameController* open : Pads)
    if (open == pad) {
      SDL_GameControllerClose(pad);  // already ours: opening again only counted a reference
      return;
    }
  Pads.push_back(pad);
}

static void ClosePad(SDL_JoystickID id) {
  for (size_t i = 0; i < Pads.size(); i++) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pads[i])) != id) continue;
    SDL_GameControllerClose(Pads[i]);
    Pads.erase(Pads.begin() + static_cast<long>(i));
    OnPadPulled();
    return;
  }
}

void SetupGamepad() {
  ResetGamepad();
  keyboard_lowlevel_callback = OnKeyboardEvent;
  // SDL would otherwise catch INT and TERM itself and turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // there is no SDL window to have the focus
  Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!Started) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) OpenPad(i);  // also announced as events: opened once
}

void ShutdownGamepad() {
  for (SDL_GameController* pad : Pads) SDL_GameControllerClose(pad);
  Pads.clear();
  if (Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Started = false;
  if (keyboard_lowlevel_callback == OnKeyboardEvent) keyboard_lowlevel_callback = nullptr;
}

bool GamepadStarted() { return Started; }
int GamepadsOpen() { return static_cast<int>(Pads.size()); }

static void ReadPads(bool wants[PadKeyCount]) {
  for (SDL_GameController* pad : Pads) {
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    wants[PadLeft] |= x < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    wants[PadRight] |= x > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    wants[PadUp] |= y < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    wants[PadDown] |= y > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    wants[PadFire] |= button(SDL_CONTROLLER_BUTTON_A);
    wants[PadBack] |= button(SDL_CONTROLLER_BUTTON_BACK);
    wants[PadPause] |= button(SDL_CONTROLLER_BUTTON_START);
    wants[PadControls] |= button(SDL_CONTROLLER_BUTTON_Y);
  }
}

void PollGamepad() {
  if (!Started) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) OpenPad(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) ClosePad(event.cdevice.which);
  }
  bool wants[PadKeyCount] = {};
  ReadPads(wants);
  for (int p = 0; p < PadKeyCount; p++) {
    int k = KeyOf[p];
    if (wants[p]) {
      key[k] = 1;
    } else if (PadHeld[p]) {
      key[k] = KeyboardHolds[k].load() ? 1 : 0;  // let go by the pad: the keyboard's own state
    }
    PadHeld[p] = wants[p];
  }
}

void RumbleOnImpact() {
  if (SoundMuted()) return;
  for (SDL_GameController* pad : Pads) SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, 180);
}
