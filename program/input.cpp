#include "program/input.h"

#include <allegro.h>

#include <utility>

#include "core/keys.h"
#include "game/game_state.h"
#include "platform/gamepad.h"
#include "program/pause.h"
#include "screens/options_choices.h"

static_assert(KeyCount == KEY_MAX, "the game's view holds the library's whole key array");

InputState Input;

// The right shoulder is F: it runs a replay fast, and with the assists
// fires at the set power; West is O, the options on the title; the
// triggers are Page Down and Page Up, the set power's steps; the left
// shoulder is D, today's cities on the title.
static const int KeyOfPad[PadInputCount] = {KEY_LEFT, KEY_RIGHT, KEY_UP,   KEY_DOWN, KEY_SPACE, KEY_ESC, KEY_P,
                                            KEY_K,    KEY_F,     KEY_O,    KEY_PGDN, KEY_PGUP,  KEY_D};

void ReadInput() {
  // Only a pad that played in this game pauses it when it goes: an idle
  // second pad, or one switching itself off after idle minutes, does not.
  if (!GameInProgress()) ForgetPadUse();
  PadReport pads = PollGamepad();
  // What the library's buffer holds since the last look: presses, some of
  // them perhaps already let go.
  int* taps = Input.Taps;
  int& tapCount = Input.TapCount;
  tapCount = 0;
  while (tapCount < 64 && keypressed()) taps[tapCount++] = readkey() >> 8;
  const KeyView before = Keys;
  bool keyboard = tapCount > 0;
  for (int k = 0; k < KeyCount; k++) {
    Keys.Down[k] = key[k];
    keyboard = keyboard || key[k];
  }
  AddTaps(Keys, before, taps, tapCount);
  if (keyboard) InputSource.PadSpaceName = nullptr;
  else if (pads.SpaceName) InputSource.PadSpaceName = pads.SpaceName;
  for (int p = 0; p < PadInputCount; p++)
    if (pads.Held[p]) Keys.Down[KeyOfPad[p]] = 1;
  // Up raises the nose when the player chose so: in a game, where only the
  // aim and the flight read these keys, and before a replay takes them down.
  if (Choices.InvertPitch && GameInProgress()) std::swap(Keys.Down[KEY_UP], Keys.Down[KEY_DOWN]);
  if (pads.PulledUsed > 0) OnPadPulled();
}
