// The keys as the game sees them in one iteration: taps the key array
// never showed are added from the library's key buffer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "core/keys.h"

namespace {

// Each case gives the keys down at the look before, those down now, the scancodes buffered in
// between, and the keys that must count as down once AddTaps has run. A buffered key counts only
// if it was up at the look before: Space held then and up now stays up, though the buffer names
// it.
TEST(KeyTaps, APressLetGoBetweenTwoLooksIsDownForOneLook) {
  const struct {
    const char* what;
    std::vector<int> downBefore, downNow, buffered, downAfter;
  } cases[] = {
      {"a tap between two looks", {}, {}, {KEY_ESC}, {KEY_ESC}},
      {"two taps of two keys", {}, {}, {KEY_F11, KEY_ESC}, {KEY_F11, KEY_ESC}},
      {"a press still held", {}, {KEY_SPACE}, {KEY_SPACE}, {KEY_SPACE}},
      {"a held key let go: no press again", {KEY_SPACE}, {}, {KEY_SPACE}, {}},
      {"nothing buffered", {KEY_UP}, {KEY_UP}, {}, {KEY_UP}},
      {"no scancode, or none the game has", {}, {}, {0, -1, KeyCount, 400}, {}},
  };
  for (const auto& c : cases) {
    KeyView before = {}, keys = {};
    for (int k : c.downBefore) before.Down[k] = 1;
    for (int k : c.downNow) keys.Down[k] = 1;
    AddTaps(keys, before, c.buffered.data(), static_cast<int>(c.buffered.size()));
    std::vector<int> down;
    for (int k = 0; k < KeyCount; k++)
      if (keys.Down[k]) down.push_back(k);
    // The keys found down are gathered in ascending order, so the expected ones are sorted to
    // match, however a case lists them.
    std::vector<int> expected = c.downAfter;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(down, expected) << c.what;
  }
}

}  // namespace
