// What the game reads as its keys: once at the start of every iteration the
// library's key array and the pads are merged into Keys (core/keys.h). A key
// is down while the keyboard or any pad holds it; neither source can release
// what the other holds, and only the library ever writes its own array.
// The pads, in the standard layout:
//   left stick and D-pad  the cursor keys
//   South (A, Cross)      Space: hold to charge, release to launch
//   Start                 P: pause and resume
//   Back (Select, Share)  Escape: back to the title; a deliberate press
//   North (Y, Triangle)   K: the controls, on the title
//   West (X, Square)      O: the options, on the title
//   right shoulder        F: a replay played fast; the assists' fire at the set power
//   the triggers          Page Down and Page Up: the assists' set power
// East, the left shoulder and the right stick do nothing, so no accidental
// press abandons a game, and no trigger steers.
#pragma once

// The presses the library's key buffer told at this iteration's look
// (scancodes), some of them perhaps let go already (core/keys.h AddTaps).
struct InputState {
  int Taps[64];
  int TapCount;
};
extern InputState Input;

// Polls the pads and builds this iteration's Keys. A pad that gave input in
// the game in progress and is pulled out is told to the pause, which pauses
// the game as a focus loss does.
void ReadInput();
