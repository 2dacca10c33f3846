/*
 * Adds missed taps to a key view, and tells each reader of Keys its presses and repeats from that
 * reader's own record.
 */
#include "core/keys.h"

#include <cstring>

KeyView Keys;
InputSourceState InputSource;

void AddTaps(KeyView& keys, const KeyView& before, const int* scancodes, int count) {
  for (int i = 0; i < count; i++) {
    const int k = scancodes[i];
    if (k > 0 && k < KeyCount && !before.Down[k]) keys.Down[k] = 1;
  }
}

void SeeKeys(KeyEdges& edges) { std::memcpy(edges.Was, Keys.Down, sizeof edges.Was); }

bool KeyTyped(KeyRepeats& repeats, const KeyEdges& edges, int scancode) {
  int& held = repeats.Held[scancode];
  if (!KeyDown(scancode)) {
    held = 0;
    return false;
  }
  if (KeyPressed(edges, scancode)) {
    held = 1;
    return true;
  }
  if (held == 0) return false;  // held from before the reader looked: no press, no repeat
  held++;
  // With a delay of 20 and a step of 3, true at counts 20, 23, 26 and so on.
  return held >= KeyRepeatDelay && (held - KeyRepeatDelay) % KeyRepeatEvery == 0;
}
