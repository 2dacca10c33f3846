// A joystick or gamepad plays the whole game: any stick or the D-pad as the
// cursor keys, the first button as Space, the second as Escape, Start as P.
// It works through the key array, so edges and holds behave exactly as the
// keys do. With no pad, or a library that finds none, nothing changes.
#pragma once

void SetupGamepad();     // silent: no pad is not an error
void ShutdownGamepad();
void PollGamepad();      // each iteration, before Update: read the pad, then MapGamepad
// The first pad's state in joy[] onto the key array: a key the pad holds is
// down; a key the pad let go of is up again, unless the pad never held it.
void MapGamepad();
void ResetGamepad();     // forgets which keys the pad holds (tests)

constexpr int PadStartButton = 7;  // Start on the common pads (A, B, X, Y, LB, RB, Back, Start)
