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

// Which hand played last, for the prompts that name a key: the keyboard, or
// a pad, named by its button standing for Space ("A", "Cross").
struct InputSourceState {
  const char* PadSpaceName;  // null while the keyboard is in use
};
extern InputSourceState InputSource;
// How a prompt names the Space key: the pad's button while a pad plays, else
// keyboard, the prompt's own word for it ("Space", "space").
inline const char* SpaceKeyName(const char* keyboard) {
  return InputSource.PadSpaceName ? InputSource.PadSpaceName : keyboard;
}

// Keys pressed and let go again between two looks, as the library's key
// buffer tells them (scancodes): a tap during a mode change, which holds the
// main loop for a while, or a quick one on a busy machine, that the key
// array never showed. Each is down in keys for this look, so that no press
// is lost; one that was down at the last look (before) is a held key's
// repeat, and one down now is seen anyway.
void AddTaps(KeyView& keys, const KeyView& before, const int* scancodes, int count);

// The edges of the keys as one reader sees them: a key is pressed when it is
// down now and was not at the reader's last look, released the other way.
// Readers look at different moments of an iteration (a screen in its
// Update, the pause and the display keys around it, a replay's viewer
// before the recorded keys replace the player's), so each keeps its own.
// A cleared one ({}) has seen nothing down: a key held from before is a
// press until SeeKeys. Pads are in Keys, so their buttons have edges too.
struct KeyEdges {
  unsigned char Was[KeyCount];
};
inline bool KeyPressed(const KeyEdges& edges, int scancode) { return KeyDown(scancode) && !edges.Was[scancode]; }
inline bool KeyReleased(const KeyEdges& edges, int scancode) { return !KeyDown(scancode) && edges.Was[scancode]; }
void SeeKeys(KeyEdges& edges);  // what is down now has been seen: no press until it is let go

// A held key typed again and again, as a text field repeats it: once when
// pressed, then, held, after KeyRepeatDelay updates and every
// KeyRepeatEvery after that. Asked once an update for each key, before
// SeeKeys moves the edges on.
constexpr int KeyRepeatDelay = 20;  // 0.4 s
constexpr int KeyRepeatEvery = 3;   // some 17 a second
struct KeyRepeats {
  int Held[KeyCount];  // updates the key has been held since its press; 0 when up
};
bool KeyTyped(KeyRepeats& repeats, const KeyEdges& edges, int scancode);
