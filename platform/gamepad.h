// Pads, through SDL's game-controller API: its mapping database gives every
// pad it knows the same standard layout, whatever the pad numbers its
// buttons and axes. SDL is started for game controllers only, without a
// window and without its own signal handlers; the library keeps the display,
// the keyboard, the timer and the sound. This layer only reports what the
// pads hold; what each input means is the game's business.
#pragma once
#include <vector>

// The inputs a report carries: the left stick (with a dead zone) and the
// D-pad as four directions, five face and centre buttons, the right
// shoulder, and the two triggers pulled past half way. The other buttons
// and the right stick are not reported.
enum PadInput {
  PadLeft, PadRight, PadUp, PadDown, PadSouth, PadBack, PadStart, PadNorth, PadRightShoulder, PadWest,
  PadLeftTrigger, PadRightTrigger, PadLeftShoulder, PadInputCount
};

struct _SDL_GameController;
struct OpenPad {
  _SDL_GameController* Pad;
  bool Used;  // gave input since the last ForgetPadUse
};
// The open pads, touched on the main thread only.
struct GamepadState {
  bool Started;
  std::vector<OpenPad> Pads;
  int PulledUsed;  // pads pulled out since the last poll that had been used
  bool RumbleOff;  // the player turned the rumble off in the options
};
extern GamepadState Gamepad;

struct PadReport {
  bool Held[PadInputCount];  // held on any pad
  // Pads pulled out (or switched off) since the last poll that had given
  // input since ForgetPadUse; an idle pad going is nobody's business.
  int PulledUsed;
  // The name printed on South (the button that stands for Space) of a pad
  // that gave input in this poll: "Cross" on a PlayStation pad, "A" on the
  // rest. Null when none did.
  const char* SpaceName;
};

void SetupGamepad();     // nothing changes and nothing is said when SDL cannot start
void ShutdownGamepad();  // harmless before SetupGamepad, or twice
// Pads plugged in or pulled out since the last poll, then what they hold.
PadReport PollGamepad();
// From now on no open pad counts as used until it gives input again.
void ForgetPadUse();
// A short rumble on an impact, on every pad that has one; silent while the
// sound is muted.
void RumbleOnImpact();
void SetRumble(bool on);  // off: impacts never rumble

bool GamepadStarted();  // SDL's game controllers are available
int GamepadsOpen();     // pads in use now

constexpr int PadDeadZone = 12000;  // of 32767: a stick resting off centre is not a press
constexpr int PadTriggerPulled = 16384;  // of 32767: half way
