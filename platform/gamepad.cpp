// The open pads are this module's only state, touched on the main thread only.
#include "platform/gamepad.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound.h"

GamepadState Gamepad;

namespace {

void Open(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (!pad) return;
  for (const OpenPad& open : Gamepad.Pads)
    if (open.Pad == pad) {
      SDL_GameControllerClose(pad);  // already ours: opening again only counted a reference
      return;
    }
  Gamepad.Pads.push_back({pad, false});
}

void Close(SDL_JoystickID id) {
  std::vector<OpenPad>& pads = Gamepad.Pads;
  for (size_t i = 0; i < pads.size(); i++) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i].Pad)) != id) continue;
    SDL_GameControllerClose(pads[i].Pad);
    if (pads[i].Used) Gamepad.PulledUsed++;
    pads.erase(pads.begin() + static_cast<long>(i));
    return;
  }
}

// What one pad holds, into held; whether it holds anything.
bool Read(SDL_GameController* pad, bool held[PadInputCount]) {
  auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
  int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  bool mine[PadInputCount] = {
      x < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
      x > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
      y < -PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_UP),
      y > PadDeadZone || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
      button(SDL_CONTROLLER_BUTTON_A),
      button(SDL_CONTROLLER_BUTTON_BACK),
      button(SDL_CONTROLLER_BUTTON_START),
      button(SDL_CONTROLLER_BUTTON_Y),
      button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
      button(SDL_CONTROLLER_BUTTON_X),
      SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > PadTriggerPulled,
      SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > PadTriggerPulled,
      button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
  };
  bool any = false;
  for (int i = 0; i < PadInputCount; i++) {
    held[i] |= mine[i];
    any |= mine[i];
  }
  return any;
}

// SDL reaches for the session and the system bus as it starts, for desktop
// services the pads never need, and launches a session bus when there is
// none. While it starts, both buses are named by an address nothing can
// reach, so that attempt fails at once: a bus that takes connections and
// never answers cannot hold the game up, and no bus daemon is started that
// would outlive it. The player's own addresses are put back after.
class BusesOutOfReach {
 public:
  BusesOutOfReach() {
    for (int i = 0; i < 2; i++) {
      const char* value = getenv(Names[i]);
      Had[i] = value != nullptr;
      if (value) Old[i] = value;
      setenv(Names[i], "disabled:", 1);
    }
  }
  ~BusesOutOfReach() {
    for (int i = 0; i < 2; i++) {
      if (Had[i])
        setenv(Names[i], Old[i].c_str(), 1);
      else
        unsetenv(Names[i]);
    }
  }

 private:
  static constexpr const char* Names[2] = {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"};
  bool Had[2];
  std::string Old[2];
};

// SDL opens the files its variables name without a second look, so a FIFO
// there would block the start for good: only what each must be is let
// through, and anything else is dropped with a word.
void DropUnsafePath(const char* variable, bool device) {
  const char* value = getenv(variable);
  if (!value) return;
  std::string list = value;
  size_t at = 0;
  while (at <= list.size()) {  // SDL_JOYSTICK_DEVICE may list several, split by ':'
    size_t end = device ? list.find(':', at) : std::string::npos;
    if (end == std::string::npos) end = list.size();
    std::string path = list.substr(at, end - at);
    struct stat st;
    bool fits = stat(path.c_str(), &st) == 0 && (device ? S_ISCHR(st.st_mode) : S_ISREG(st.st_mode));
    if (!path.empty() && !fits) {
      fprintf(stderr, "quarvex: %s names %s, which is not a %s; it is ignored\n", variable, path.c_str(),
              device ? "device" : "regular file");
      unsetenv(variable);
      return;
    }
    at = end + 1;
  }
}

}  // namespace

void SetupGamepad() {
  ShutdownGamepad();
  // SDL would otherwise catch INT and TERM itself and turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // there is no SDL window to have the focus
  DropUnsafePath("SDL_JOYSTICK_DEVICE", true);
  DropUnsafePath("SDL_GAMECONTROLLERCONFIG_FILE", false);
  {
    BusesOutOfReach buses;
    Gamepad.Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!Gamepad.Started) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) Open(i);  // also announced as events: opened once
}

void ShutdownGamepad() {
  for (const OpenPad& open : Gamepad.Pads) SDL_GameControllerClose(open.Pad);
  if (Gamepad.Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Gamepad = {};
}

bool GamepadStarted() { return Gamepad.Started; }
int GamepadsOpen() { return static_cast<int>(Gamepad.Pads.size()); }

static const char* SouthName(SDL_GameController* pad) {
  switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return "Cross";
    default:
      return "A";  // the standard layout's name, and the Xbox pads' and most others'
  }
}

PadReport PollGamepad() {
  PadReport report = {};
  if (!Gamepad.Started) return report;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) Open(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) Close(event.cdevice.which);
  }
  report.PulledUsed = Gamepad.PulledUsed;
  Gamepad.PulledUsed = 0;
  for (OpenPad& open : Gamepad.Pads) {
    if (!Read(open.Pad, report.Held)) continue;
    open.Used = true;
    report.SpaceName = SouthName(open.Pad);
  }
  return report;
}

void ForgetPadUse() {
  for (OpenPad& open : Gamepad.Pads) open.Used = false;
}

void SetRumble(bool on) { Gamepad.RumbleOff = !on; }

void RumbleOnImpact() {
  if (SoundMuted() || Gamepad.RumbleOff) return;
  for (const OpenPad& open : Gamepad.Pads) SDL_GameControllerRumble(open.Pad, 0xC000, 0xFFFF, 180);
}
