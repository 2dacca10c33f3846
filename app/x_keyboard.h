// What the X server itself says about the keyboard, for the two cases where
// the library's own view misleads:
// - after a mode change the library forgets which keys are down (the window
//   lost the keyboard on the way), and a display key still held then comes
//   back through X's key repeat looking like a new press;
// - the library reports every focus change as the window losing or getting
//   the keyboard, also those that a keyboard grab of its own causes.
#pragma once

// Enter (either one) or F2 down on the keyboard; false without an X server.
bool DisplayKeysHeldOnKeyboard();
// Whether the X input focus is on one of the game's windows now; false
// without an X server.
bool GameWindowHasFocus();

// What the main loop and the comforts ask; tests script them.
extern bool (*DisplayKeysHeldCall)();
extern bool (*GameWindowHasFocusCall)();
