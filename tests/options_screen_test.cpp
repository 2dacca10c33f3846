// The options screen and what it chooses: each row, the volume at the
// mixer, the pitch keys turned round in aiming and in flight, and the
// settings file's keys for them, a bad value costing only itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "platform/sound.h"
#include "program/effects.h"
#include "saves/settings.h"
#include "screens/attract_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/options_choices.h"
#include "screens/options_screen.h"
#include "tests/game_support.h"

namespace {

class OptionsScreen : public GameTest {};

TEST_F(OptionsScreen, EachRowChangesAndSaysSo) {
  HighRound = 7;
  StartTitle();
  Frames(3);
  Tap(KEY_O);
  COptionsScreen* options = Active<COptionsScreen>();
  ASSERT_NE(options, nullptr) << "O on the title";
  auto tap = [&](int k) {
    Tap(k);
    Frame();
  };
  tap(KEY_LEFT);
  EXPECT_EQ(Choices.Volume, 9);
  EXPECT_TRUE(Choices.Changed) << "to be saved at once";
  tap(KEY_RIGHT);
  tap(KEY_RIGHT);
  EXPECT_EQ(Choices.Volume, 10) << "no louder than full";
  tap(KEY_DOWN);
  tap(KEY_RIGHT);
  EXPECT_TRUE(Choices.InvertPitch);
  tap(KEY_DOWN);
  tap(KEY_LEFT);
  EXPECT_TRUE(Teaching.Assists);
  tap(KEY_DOWN);
  tap(KEY_LEFT);
  EXPECT_FALSE(Choices.Widescreen);
  tap(KEY_DOWN);  // the display: with no display to set (Count 0), nothing to ask
  tap(KEY_RIGHT);
  EXPECT_EQ(options->Row, RowDisplay);
  EXPECT_EQ(DisplayChoice.Asked, -1);
  tap(KEY_DOWN);
  tap(KEY_RIGHT);
  EXPECT_FALSE(Choices.Rumble);
  tap(KEY_DOWN);  // the record: one press asks, a second resets it
  tap(KEY_RIGHT);
  EXPECT_EQ(HighRound, 7);
  EXPECT_TRUE(options->ResetAsked);
  tap(KEY_UP);  // moving away forgets the question
  tap(KEY_DOWN);
  EXPECT_FALSE(options->ResetAsked);
  tap(KEY_RIGHT);
  tap(KEY_LEFT);
  EXPECT_EQ(HighRound, 1);
  EXPECT_TRUE(Choices.RecordReset) << "to be written at once";
  tap(KEY_DOWN);
  EXPECT_EQ(options->Row, RowVolume) << "Down from the last row wraps to the first";
  tap(KEY_UP);
  EXPECT_EQ(options->Row, RowRecord);
  tap(KEY_ESC);
  EXPECT_NE(Active<CAttractScreen>(), nullptr) << "Escape leaves";
}

// The display row only asks: three window sizes fit and then full screen,
// and the program sets the mode (no program runs here).
TEST_F(OptionsScreen, TheDisplayRowAsksForTheNextSize) {
  DisplayChoice = {0, 4, 640, 480, -1};
  COptionsScreen options;
  options.Row = RowDisplay;
  auto tap = [&](int k) {
    Keys.Down[k] = 1;
    options.Update();
    Keys.Down[k] = 0;
    options.Update();
  };
  tap(KEY_LEFT);
  EXPECT_EQ(DisplayChoice.Asked, -1) << "nothing smaller than the smallest window";
  for (int asked : {1, 2, 3, 3}) {  // the last is full screen; nothing beyond it
    tap(KEY_RIGHT);
    EXPECT_EQ(DisplayChoice.Asked, asked);
  }
  tap(KEY_LEFT);
  EXPECT_EQ(DisplayChoice.Asked, 2);
  EXPECT_FALSE(Choices.Changed) << "the program saves the display once it is set";
  DisplayChoice = {0, 0, 0, 0, -1};
}

TEST_F(OptionsScreen, TheVolumeReachesTheMixer) {
  const struct {
    int volume, mixer;
  } cases[] = {{0, 0}, {1, 25}, {5, 127}, {9, 229}, {10, 255}};
  for (const auto& c : cases) {
    Choices.Volume = c.volume;
    ApplyChoices();
    int digi = -2, midi = -2;
    get_volume(&digi, &midi);
    EXPECT_EQ(digi, c.mixer) << "volume " << c.volume;
  }
}

// The same game twice, once with Down and once, turned round, with Up: the
// launcher and then the missile end exactly alike.
TEST_F(OptionsScreen, InvertedPitchRaisesTheNoseWithUp) {
  struct Views {
    float Launch[16], Player[16];
  };
  auto play = [&](bool inverted) {
    Choices.InvertPitch = inverted;
    SeedRandom(77);
    StartTitle();
    Tap(KEY_SPACE);
    for (int i = 0; i < 2000 && !Active<CLaunchScreen>(); i++) Frame();
    const int raise = inverted ? KEY_UP : KEY_DOWN;
    Press(raise);
    Frames(40);
    Release(raise);
    Views v;
    memcpy(v.Launch, LaunchView, sizeof v.Launch);
    Press(KEY_SPACE);
    Frames(20);
    Release(KEY_SPACE);
    Frame();
    EXPECT_NE(Active<CGuideScreen>(), nullptr);
    Press(raise);
    Frames(10);
    Release(raise);
    memcpy(v.Player, PlayerView, sizeof v.Player);
    Tap(KEY_ESC);
    ClearContentStack();
    return v;
  };
  const Views usual = play(false), inverted = play(true);
  EXPECT_EQ(memcmp(usual.Launch, inverted.Launch, sizeof usual.Launch), 0) << "aiming";
  EXPECT_EQ(memcmp(usual.Player, inverted.Player, sizeof usual.Player), 0) << "in flight";
  EXPECT_GT(usual.Launch[9], 0.1f) << "the nose raised at all";
  Choices.InvertPitch = true;
  StartTitle();
  Frames(2);
  Press(KEY_UP);
  Frame();
  EXPECT_TRUE(Keys.Down[KEY_UP]) << "outside a game the keys are as they are";
  Release(KEY_UP);
}

TEST(OptionsSettings, TheFileKeysAndTheirBadValues) {
  const struct {
    const char* what;
    const char* text;
    int volume;
    bool invert, rumble;
    const char* note;
  } cases[] = {
      {"none", "", 10, false, true, ""},
      {"each set", "[sound]\nvolume = 3\n[controls]\ninvert_pitch = 1\n[pad]\nrumble = 0\n", 3, true, false, ""},
      {"a volume too loud", "[sound]\nvolume = 11\n[pad]\nrumble = 0\n", 10, false, false, "volume = 11 is not 0 to 10, so 10 is used"},
      {"words", "[controls]\ninvert_pitch = yes\n", 10, false, true, "invert_pitch = yes is not 0 to 1, so 0 is used"},
      {"a negative rumble", "[pad]\nrumble = -1\n[sound]\nvolume = 0\n", 0, false, true, "rumble = -1 is not 0 to 1, so 1 is used"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File("quarvex.cfg");
    WriteBytes(path, std::vector<unsigned char>(c.text, c.text + strlen(c.text)));
    Settings s;
    std::string why, notes;
    ASSERT_TRUE(ReadSettings(path.c_str(), s, &why, &notes)) << c.what << ": " << why;
    EXPECT_EQ(s.Volume, c.volume) << c.what;
    EXPECT_EQ(s.InvertPitch, c.invert) << c.what;
    EXPECT_EQ(s.Rumble, c.rumble) << c.what;
    if (*c.note)
      EXPECT_NE(notes.find(c.note), std::string::npos) << c.what << ": " << notes;
    else
      EXPECT_EQ(notes, "") << c.what;
  }
  // Written only once they differ from the usual, each in its own section.
  EXPECT_EQ(SettingsText("", UsualSettings), "[display]\ndesktop_full_screen = 0\nwindow_step = 0\n");
  Settings quiet = UsualSettings;
  quiet.Volume = 4;
  quiet.InvertPitch = true;
  Settings narrow = UsualSettings;
  narrow.Widescreen = false;
  EXPECT_EQ(SettingsText("", narrow), "[display]\ndesktop_full_screen = 0\nwindow_step = 0\nwidescreen = 0\n")
      << "the display's own section, only once it is not the usual";
  EXPECT_EQ(SettingsText("[display]\nwidescreen = 0\n", UsualSettings),
            "[display]\nwidescreen = 1\ndesktop_full_screen = 0\nwindow_step = 0\n");
  EXPECT_EQ(SettingsText("", quiet),
            "[display]\ndesktop_full_screen = 0\nwindow_step = 0\n\n[sound]\nvolume = 4\n\n[controls]\ninvert_pitch = 1\n");
}

}  // namespace
