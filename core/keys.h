// The keys as the game sees them in one iteration. The library's keyboard
// thread writes its own key array at any moment; the main loop copies it,
// merged with what the pads hold, into Keys once at the start of every
// iteration, and every Update reads only this copy. So an iteration sees one
// consistent set of keys, nothing but the library writes its array, and the
// copy is all that a recording of a game would need to keep.
#pragma once

constexpr int KeyCount = 127;  // the library's KEY_MAX: scancodes 1 .. 126

struct KeyView {
  unsigned char Down[KeyCount];  // non-zero while held, as in the library's array
};
extern KeyView Keys;

inline bool KeyDown(int scancode) { return Keys.Down[scancode] != 0; }
