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
// The other face buttons, the shoulders, the right stick and the triggers
// do nothing, so no accidental press abandons a game and no trigger steers.
#pragma once

// Polls the pads and builds this iteration's Keys. A pad that gave input in
// the game in progress and is pulled out is told to the pause, which pauses
// the game as a focus loss does.
void ReadInput();
