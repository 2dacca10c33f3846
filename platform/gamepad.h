// Pads, through SDL's game-controller API: its mapping database gives every
// pad it knows the same standard layout, whatever the pad numbers its
// buttons and axes. SDL is started for game controllers only, without a
// window and without its own signal handlers; the library keeps the display,
// the keyboard, the timer and the sound. The layout:
//   left stick and D-pad  the cursor keys (the stick with a dead zone)
//   South (A, Cross)      Space: hold to charge, release to launch
//   Start                 P: pause and resume
//   Back (Select, Share)  Escape: back to the title; a deliberate press
//   North (Y, Triangle)   K: the controls, on the title
// The other face buttons, the shoulders, the right stick and the triggers
// do nothing, so no accidental press abandons a game and no trigger steers.
// The pad and the keyboard are two sources of the same presses: a key is
// down while either holds it. With no pad, or SDL unable to start, nothing
// changes and nothing is said.
#pragma once

void SetupGamepad();     // after the keyboard is installed
void ShutdownGamepad();
// Each iteration, before Update: pads plugged in or pulled out, then the
// key array. A pad pulled out while it was in use reports itself to the
// comforts, which pause a game as a focus loss does.
void PollGamepad();
// A short rumble on an impact (the target, the ground, another building),
// on every pad that has one; silent while the sound is muted.
void RumbleOnImpact();

// The keyboard's own view of each key, kept from the library's low-level
// keyboard events, so that the pad never releases a key the keyboard holds.
void OnKeyboardEvent(int scancode);  // what the library calls (also tests)
void ResetGamepad();                 // forgets what either source holds (tests)
bool GamepadStarted();               // SDL's game controllers are available
int GamepadsOpen();                  // pads in use now

constexpr int PadDeadZone = 12000;  // of 32767: a stick resting off centre is not a press
