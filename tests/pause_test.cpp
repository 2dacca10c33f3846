// Pause, mute and focus loss, through the main loop's own iteration (pacing
// made instant): while paused nothing advances and the picture stands with
// its overlay; muted, nothing plays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/frame_counter.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/sound.h"
#include "platform/x_server.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/controls_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "tests/game_support.h"

namespace {

class ComfortsTest : public SoundedGameTest {
 protected:
  void SetUp() override {
    SoundedGameTest::SetUp();
    DisplayMode.FullScreen = false;
    // No X server here: a reported focus loss is the keyboard gone to another window.
    XServer.FocusWithAnotherWindow = [] { return true; };
    ResetPause();
    SetSoundMuted(false);
  }
  void TearDown() override {
    XServer = LibraryXServer;
    ResetPause();
    SetSoundMuted(false);
    SoundedGameTest::TearDown();
  }
  // The main loop's iteration, on time.
  void Iterate() { Frame(); }
  void Iterate(int n) { Frames(n); }
  // The Pause key as the library's X11 driver reports it: each press flips
  // its state, and there is no release.
  void FlipPauseLatch() { key[KEY_PAUSE] = !key[KEY_PAUSE]; }
  std::vector<unsigned char> PageBytes() const {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < Page->h; y++) bytes.insert(bytes.end(), Page->line[y], Page->line[y] + Page->w);
    return bytes;
  }
  // The active content's frame alone, as the last iteration drew it (before
  // it counted the frame, unless paused).
  std::vector<unsigned char> ContentAlone() {
    unsigned int timer = GlobalTimer;
    if (!Pause.Paused) GlobalTimer--;
    clear_bitmap(Page);
    ActiveContent()->Draw();
    GlobalTimer = timer;
    return PageBytes();
  }
  // From the title into a flight with a good charge behind it.
  void IntoAFlight() {
    SeedRandom(5);
    StartTitle();
    Tap(KEY_SPACE);
    Iterate(100);
    Tap(KEY_SPACE);  // skips the fly-over; the launcher waits for a release
    Iterate();
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
    Press(KEY_SPACE);
    Iterate(40);
    Release(KEY_SPACE);
    Iterate();
    ASSERT_NE(Active<CGuideScreen>(), nullptr);
    Iterate(3);
  }
};

TEST_F(ComfortsTest, PauseFreezesTheFlightAndResumesWhereItStood) {
  IntoAFlight();
  Stopped.clear();
  Tap(KEY_P);
  ASSERT_TRUE(Pause.Paused);
  EXPECT_EQ(Stopped.size(), 5u) << "the sound is halted";
  float view[16], velocity[3];
  memcpy(view, PlayerView, sizeof view);
  memcpy(velocity, PlayerVec, sizeof velocity);
  unsigned int timer = GlobalTimer;
  std::vector<unsigned char> picture = PageBytes();
  Iterate(60);
  EXPECT_EQ(memcmp(view, PlayerView, sizeof view), 0) << "the missile stands still";
  EXPECT_EQ(memcmp(velocity, PlayerVec, sizeof velocity), 0);
  EXPECT_EQ(GlobalTimer, timer) << "the frame counter stands still";
  EXPECT_TRUE(PageBytes() == picture) << "the same picture every frame";
  ASSERT_NE(Active<CGuideScreen>(), nullptr);

  // The overlay is drawn over the flight's own frame.
  EXPECT_FALSE(ContentAlone() == picture) << "no overlay";

  Tap(KEY_P);
  EXPECT_FALSE(Pause.Paused);
  EXPECT_EQ(memcmp(view, PlayerView, sizeof view), 0) << "the key's own frame only resumes";
  Iterate();
  EXPECT_NE(memcmp(view, PlayerView, sizeof view), 0) << "flying again";
  EXPECT_EQ(GlobalTimer, timer + 2);
  // The step taken is the one the flight would have taken without a pause.
  float expected = view[14] + velocity[2];
  EXPECT_NEAR(PlayerView[14], expected, 1e-3f);
}

TEST_F(ComfortsTest, PauseBelongsToAGameInProgress) {
  StartTitle();
  Iterate(5);
  Tap(KEY_P);
  EXPECT_FALSE(Pause.Paused) << "P on the title does nothing";
  EXPECT_EQ(Active<CAttractScreen>()->FrameCount, 6);
  FlipPauseLatch();
  Iterate();
  EXPECT_FALSE(Pause.Paused);

  // Each kind of screen in a game: the banner, the fly-over.
  Tap(KEY_SPACE);
  Tap(KEY_P);
  ASSERT_TRUE(Pause.Paused);
  int banner = Active<CGameScreen>()->FrameCount;
  Iterate(150);
  EXPECT_EQ(Active<CGameScreen>()->FrameCount, banner) << "the banner waits";
  Tap(KEY_P);
  Iterate(110);
  ASSERT_NE(Active<CLevelIntroScreen>(), nullptr);
  Tap(KEY_P);
  int flyOver = Active<CLevelIntroScreen>()->FrameCount;
  Iterate(300);
  EXPECT_EQ(Active<CLevelIntroScreen>()->FrameCount, flyOver) << "the fly-over waits";
  // Escape while paused unwinds to the title as usual.
  Tap(KEY_ESC);
  EXPECT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_FALSE(Pause.Paused);
  Iterate(3);
  EXPECT_EQ(Active<CAttractScreen>()->FrameCount, 3) << "the title runs";

  // The controls and the game-over screen are not a game: P, Pause and a
  // focus loss leave them running, and Space still leaves them.
  struct Screen {
    const char* name;
    CContentBase* (*make)();
  } screens[] = {{"controls", [] { return static_cast<CContentBase*>(new CControlsScreen()); }},
                 {"game over", [] { return static_cast<CContentBase*>(new CGameOverScreen()); }}};
  for (const Screen& screen : screens) {
    ContentStack[1] = screen.make();
    ContentPointer = 1;
    ContentStack[1]->Enter();
    Tap(KEY_P);
    FlipPauseLatch();
    OnFocusLost();
    Iterate(2);
    EXPECT_FALSE(Pause.Paused) << screen.name;
    Iterate(60);
    Tap(KEY_SPACE);
    Iterate();
    EXPECT_EQ(ContentPointer, 0) << screen.name << ": Space leaves";
  }
}

// The library's X11 driver reports Pause as a latch: a press sets the key
// and the next press clears it, with no release between. Each change is a
// press, and P works between them.
TEST_F(ComfortsTest, ThePauseKeyLatchIsAPressEachTime) {
  StartTitle();
  Tap(KEY_SPACE);
  Iterate(3);
  const struct {
    int pause;  // the Pause key's state from this step on
    int p;      // 1: a tap of P in this step
    bool paused;
  } steps[] = {
      {1, 0, true},   // Pause pressed: latched on
      {1, 1, false},  // P, as the overlay says: resumes
      {1, 1, true},   // P again pauses
      {0, 0, false},  // Pause pressed again: latched off, resumes
      {1, 0, true},
      {0, 0, false},
      {0, 1, true},   // and P still pauses
  };
  int n = 0;
  for (const auto& step : steps) {
    key[KEY_PAUSE] = step.pause;
    if (step.p) Press(KEY_P);
    Iterate();
    Release(KEY_P);
    Iterate(3);  // the latch stays as it is: nothing more happens
    EXPECT_EQ(Pause.Paused, step.paused) << "step " << n;
    n++;
  }
}

// Pause.Paused, the loop only sleeps: the frozen frame is drawn again when it
// changes (the overlay appears, a mode change, the sound notice, a held
// screenshot key) and not otherwise.
TEST_F(ComfortsTest, PausedTheFrameIsDrawnOnlyWhenItChanges) {
  IntoAFlight();
  Tap(KEY_P);
  ASSERT_TRUE(Pause.Paused);
  std::vector<unsigned char> frozen = PageBytes();
  auto drawnSinceMarked = [&](int iterations) {
    clear_to_color(Page, 7);
    Iterate(iterations);
    return Page->line[0][0] != 7 || Page->line[Page->h - 1][Page->w - 1] != 7;
  };
  EXPECT_FALSE(drawnSinceMarked(30)) << "nothing changes: nothing is drawn";
  DisplayMode.FullScreen = DisplayMode.HighResolution = false;
  HandleDisplayKeys(false, true);  // no driver here: the fallback path, still a mode change
  SetRenderTarget(Page);
  EXPECT_TRUE(drawnSinceMarked(1)) << "a mode change leaves new pages to fill";
  EXPECT_TRUE(PageBytes() == frozen) << "the same frozen frame";
  EXPECT_FALSE(drawnSinceMarked(30));
  Tap(KEY_M);
  EXPECT_TRUE(drawnSinceMarked(NoticeFrames - 1)) << "the notice counts down";
  EXPECT_TRUE(drawnSinceMarked(1)) << "and is taken away";
  EXPECT_FALSE(drawnSinceMarked(5));
  Tap(KEY_P);
  EXPECT_TRUE(drawnSinceMarked(1)) << "running again";
}

TEST_F(ComfortsTest, LosingFocusInAGamePausesUntilP) {
  StartTitle();
  OnFocusLost();
  Iterate(3);
  EXPECT_FALSE(Pause.Paused) << "nothing to pause on the title";
  Tap(KEY_SPACE);
  EXPECT_FALSE(Pause.Paused) << "an old focus loss does not pause a new game";
  Iterate(10);
  OnFocusLost();
  Iterate();
  ASSERT_TRUE(Pause.Paused);
  int banner = Active<CGameScreen>()->FrameCount;
  Iterate(100);
  EXPECT_TRUE(Pause.Paused) << "focus coming back does not resume";
  EXPECT_EQ(Active<CGameScreen>()->FrameCount, banner);
  Tap(KEY_P);
  EXPECT_FALSE(Pause.Paused);
  Iterate();
  EXPECT_EQ(Active<CGameScreen>()->FrameCount, banner + 1);
}

// Enter or F2 make the window anew, which takes the focus away for a moment:
// that is not the player leaving, and does not pause, however late the window
// manager reports it. Once the new window has had the keyboard, losing it is.
TEST_F(ComfortsTest, AModeChangeIsNotAFocusLoss) {
  StartTitle();
  Tap(KEY_SPACE);
  Iterate(3);
  DisplayMode.FullScreen = DisplayMode.HighResolution = false;
  HandleDisplayKeys(false, true);  // no driver here: the fallback path, still a mode change
  SetRenderTarget(Page);           // which left no page: draw on ours again
  Iterate(200);
  OnFocusLost();                   // a slow window manager
  Iterate();
  EXPECT_FALSE(Pause.Paused);
  OnFocusIn();
  OnFocusLost();
  Iterate();
  EXPECT_TRUE(Pause.Paused) << "a focus loss after the new window had the keyboard pauses";
}

// A mode change that keeps the window (F3, a resize, the window manager's
// full screen) may leave the focus where it was, so no focus gain follows:
// once the game sees its window has the focus, the next loss pauses.
bool OurWindowHasFocus;

TEST_F(ComfortsTest, AModeChangeThatKeepsTheFocusEndsTheGraceAtOnce) {
  XServer.FocusOnOurWindow = [] { return OurWindowHasFocus; };
  for (bool kept : {true, false}) {
    OurWindowHasFocus = kept;
    StartTitle();
    Tap(KEY_SPACE);
    Iterate(3);
    HandleDisplayKeys(false, true);
    SetRenderTarget(Page);
    Iterate(5);
    OnFocusLost();
    Iterate();
    EXPECT_EQ(Pause.Paused, kept) << (kept ? "the focus kept: a loss is the player's"
                                           : "the focus nobody's yet: a slow window manager's loss");
    Tap(KEY_ESC);
    ClearContentStack();
    ResetPause();
  }
}

// The library reports every focus change, also those its own keyboard grab
// causes in full screen and those undone at once: a loss counts only when
// the game's window is indeed without the keyboard, and never in full
// screen, where the game holds the keyboard.
bool AnotherWindowHasFocus;

TEST_F(ComfortsTest, OnlyARealFocusLossPauses) {
  XServer.FocusWithAnotherWindow = [] { return AnotherWindowHasFocus; };
  StartTitle();
  Tap(KEY_SPACE);
  const struct {
    const char* what;
    bool fullScreen, anotherWindow, pauses;
  } cases[] = {
      {"the focus back on the window at once, or nobody's", false, false, false},
      {"full screen: the game's own grab", true, true, false},
      {"the keyboard gone to another window", false, true, true},
  };
  for (const auto& c : cases) {
    DisplayMode.FullScreen = c.fullScreen;
    AnotherWindowHasFocus = c.anotherWindow;
    OnFocusLost();
    Iterate();
    EXPECT_EQ(Pause.Paused, c.pauses) << c.what;
    if (Pause.Paused) Tap(KEY_P);
  }
  DisplayMode.FullScreen = false;
}

TEST_F(ComfortsTest, MuteSilencesEverythingAndSaysSoForASecond) {
  StartTitle();
  Iterate();
  std::vector<unsigned char> plain = PageBytes();
  Stopped.clear();
  Tap(KEY_M);
  EXPECT_TRUE(SoundMuted());
  EXPECT_EQ(Stopped.size(), 5u) << "what was playing stops";
  std::vector<unsigned char> noticed = PageBytes();
  EXPECT_FALSE(ContentAlone() == noticed) << "\"Sound off\" shows over the title";

  Played.clear();
  Tap(KEY_SPACE);  // a new city would play its sound
  EXPECT_EQ(Played.size(), 0u) << "nothing plays while muted";
  Iterate(NoticeFrames - 3);
  std::vector<unsigned char> late = PageBytes();
  EXPECT_FALSE(ContentAlone() == late) << "still showing near the end of its second";
  Iterate(2);
  late = PageBytes();
  EXPECT_TRUE(ContentAlone() == late) << "gone after a second";

  Press(KEY_M);
  Iterate(5);  // held: toggles once
  Release(KEY_M);
  EXPECT_FALSE(SoundMuted());
  Tap(KEY_ESC);
  EXPECT_EQ(PlayedEvents(), std::vector<int>{SoundStart}) << "sound on again: the title plays";
}

}  // namespace
