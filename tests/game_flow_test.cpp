// A whole game through the real contents and the real stack: title, city
// start, fly-over, aiming, each ending of a flight, the penalty, the next
// city and game over, with the shared state checked at every hand-over.
// The shots are found by trying aims on copies of the state, not hard-coded.
#include <gtest/gtest.h>

#include "core/random.h"
#include "game/game_state.h"
#include "platform/sound.h"
#include "render/colour.h"
#include "screens/attract_screen.h"
#include "screens/controls_screen.h"
#include "game/teaching.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/penalty_screen.h"
#include "tests/game_support.h"
#include "world/city_map.h"

namespace {

struct Shot {
  int down, left, charge;
};

// The first aim in a coarse sweep whose flight ends as wanted; the pitch is
// relative to wherever the previous shot left the launcher.
bool FindShot(int wanted, Shot& shot) {
  for (int charge = 1; charge <= 66; charge += 3)
    for (int down = -320; down <= 320; down += 8)
      for (int left : {0, 8, -8}) {
        if (TryShot(down, left, charge).action == wanted) {
          shot = {down, left, charge};
          return true;
        }
      }
  return false;
}

class GameFlow : public GameTest {
 protected:
  // Drives the aiming screen through a found shot, the way a player would.
  void Fire(const Shot& s) {
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
    int pitchKey = s.down >= 0 ? KEY_DOWN : KEY_UP;
    Press(pitchKey);
    Frames(abs(s.down));
    Release(pitchKey);
    int yawKey = s.left >= 0 ? KEY_LEFT : KEY_RIGHT;
    Press(yawKey);
    Frames(abs(s.left));
    Release(yawKey);
    Press(KEY_SPACE);
    for (int i = 0; i < s.charge && Active<CLaunchScreen>(); i++) Frame();
    Release(KEY_SPACE);
    if (Active<CLaunchScreen>()) Frame();
    ASSERT_NE(Active<CGuideScreen>(), nullptr) << "the shot launched";
  }
  // Flight frames until the flight content leaves.
  void Fly() {
    for (int i = 0; i < 20000 && Active<CGuideScreen>(); i++) Frame();
    ASSERT_EQ(Active<CGuideScreen>(), nullptr);
  }
  // From the title to the aiming screen of the next city, waiting out the
  // city banner and the fly-over.
  void ToAiming() {
    Frames(99);
    ASSERT_NE(Active<CGameScreen>(), nullptr);
    Frame();
    ASSERT_NE(Active<CLevelIntroScreen>(), nullptr);
    Frames(249);
    ASSERT_NE(Active<CLevelIntroScreen>(), nullptr);
    Frame();
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  }
  int GreenBelowCentre() const {
    int n = 0;
    for (int y = 300; y < 480; y++)
      for (int x = 0; x < 640; x++) n += (Page->line[y][x] & 0xC0) == ColourGreen && (Page->line[y][x] & 63);
    return n;
  }
};

TEST_F(GameFlow, AWholeGame) {
  SeedRandom(2024);
  StartTitle();
  EXPECT_EQ(Sounds(SoundStart), 1);

  Press(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  EXPECT_EQ(ContentPointer, 1);
  EXPECT_EQ(Round, 1);
  EXPECT_EQ(NumMissiles, 3);
  EXPECT_EQ(Bonus, 0);
  EXPECT_EQ(Sounds(SoundBonus), 1);
  Release(KEY_SPACE);
  EXPECT_EQ(GreenBelowCentre(), 0) << "no \"Great shot!!\" on the first city";

  ToAiming();
  EXPECT_EQ(ContentPointer, 2);
  EXPECT_EQ(HighRound, 1);
  EXPECT_EQ(PlayerView[13], 5.0f) << "the HUD shows the launcher's height";

  // A wrong building: two missiles and the penalty over a fresh aiming screen.
  Shot building;
  ASSERT_TRUE(FindShot(ContentReplaceWithTwo, building));
  Fire(building);
  EXPECT_EQ(Sounds(SoundPulse), 1);
  Fly();
  ASSERT_NE(Active<CPenaltyScreen>(), nullptr);
  EXPECT_EQ(ContentPointer, 3);
  EXPECT_EQ(NumMissiles, 1);
  EXPECT_EQ(Sounds(SoundShot), 1);
  EXPECT_NE(dynamic_cast<CLaunchScreen*>(ContentStack[2]), nullptr);
  Frames(49);
  EXPECT_NE(Active<CPenaltyScreen>(), nullptr);
  Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the penalty pops after exactly 50 updates";

  // The target without touching the keys: no missile spent, a new city.
  Shot target;
  ASSERT_TRUE(FindShot(ContentPop, target));
  Fire(target);
  Fly();
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  EXPECT_EQ(Round, 2);
  EXPECT_EQ(NumMissiles, 1 + 3) << "great shot: the last missile was kept";
  EXPECT_EQ(Bonus, 1);
  EXPECT_GT(GreenBelowCentre(), 20) << "\"Great shot!!\" is shown";
  EXPECT_EQ(Sounds(SoundBonus), 2);

  // City 2: the fly-over raises the record; four missiles into the ground.
  ToAiming();
  EXPECT_EQ(HighRound, 2);
  for (int shot = 0; shot < 4; shot++) {
    ASSERT_NE(Active<CLaunchScreen>(), nullptr) << shot;
    Press(KEY_SPACE);
    Frame();  // a one-frame tap
    Release(KEY_SPACE);
    Frame();
    ASSERT_NE(Active<CGuideScreen>(), nullptr) << shot;
    Fly();
    EXPECT_EQ(NumMissiles, 3 - shot);
  }
  ASSERT_NE(Active<CGameOverScreen>(), nullptr);
  EXPECT_EQ(ContentPointer, 1) << "the game-over screen replaced the flight and the game";
  EXPECT_EQ(Round, 2);

  int starts = Sounds(SoundStart);
  Press(KEY_SPACE);
  Frames(3);
  EXPECT_NE(Active<CGameOverScreen>(), nullptr);
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(Sounds(SoundStart), starts + 1);
  EXPECT_EQ(Active<CAttractScreen>()->FrameCount, 0);
}

// The last missiles spent: in a first game (its lessons pending at its
// start) or with the assists, "Game Over" waits for what ended the game,
// "Penalty!!" for its 50 updates or the aim showing the last miss, and
// says "Press Space" once it has tumbled a while; otherwise (lessons learnt,
// assists off) "Game Over" comes at once, as ever.
TEST_F(GameFlow, TheLastMissIsShownBeforeGameOverWhenExplained) {
  const struct {
    const char* what;
    bool firstGame, assists, building;
    int causeUpdates;  // 0: no cause, "Game Over" at once
  } cases[] = {
      {"lessons learnt, assists off, a building", false, false, true, 0},
      {"lessons learnt, assists off, the ground", false, false, false, 0},
      {"a first game, a building", true, false, true, 50},
      {"a first game, the ground", true, false, false, LastMissFrames},
      {"with the assists, the ground", false, true, false, LastMissFrames},
  };
  for (const auto& c : cases) {
    SeedRandom(2024);
    StartTitle();
    Teaching.Lesson = c.firstGame ? LessonRaiseNose : 0;
    Teaching.Assists = c.assists;
    Press(KEY_SPACE);
    Frame();
    Release(KEY_SPACE);
    ToAiming();
    EXPECT_EQ(Teaching.FirstGame, c.firstGame) << c.what;
    NumMissiles = c.building ? 2 : 1;  // the last ones
    if (c.building) {
      Shot building;
      ASSERT_TRUE(FindShot(ContentReplaceWithTwo, building)) << c.what;
      Fire(building);
    } else {
      Frames(SkipGuardFrames + 1);  // past the assists' skip guard
      Press(KEY_SPACE);
      Frame();  // a one-frame tap: into the ground
      Release(KEY_SPACE);
      Frame();
    }
    Fly();
    CGameOverScreen* over = Active<CGameOverScreen>();
    ASSERT_NE(over, nullptr) << c.what;
    EXPECT_EQ(NumMissiles, 0) << c.what;
    if (c.causeUpdates == 0) {
      EXPECT_EQ(over->Cause, nullptr) << c.what;
    } else {
      ASSERT_NE(over->Cause, nullptr) << c.what;
      EXPECT_EQ(dynamic_cast<CPenaltyScreen*>(over->Cause.get()) != nullptr, c.building) << c.what;
      Press(KEY_SPACE);  // a Space meanwhile ends nothing
      Frames(c.causeUpdates - 1);
      Release(KEY_SPACE);
      EXPECT_NE(over->Cause, nullptr) << c.what << ": still the cause";
      Frame();
      EXPECT_EQ(over->Cause, nullptr) << c.what << ": then Game Over";
      EXPECT_EQ(Active<CGameOverScreen>(), over);
    }
    EXPECT_EQ(over->FrameCount, 0) << c.what << ": Game Over tumbles from its start";
    Tap(KEY_SPACE);
    Frame();
    ASSERT_NE(Active<CAttractScreen>(), nullptr) << c.what;
    TearDown();  // the next game from a fresh start, the title freed
    SetUp();
    Teaching = TeachingState{};
  }
}

TEST_F(GameFlow, SpaceSkipsTheFlyOverAndDisarmsTheLauncher) {
  SeedRandom(7);
  StartTitle();
  Press(KEY_SPACE);
  Frame();
  Frames(100);
  ASSERT_NE(Active<CLevelIntroScreen>(), nullptr);
  Frame();  // Space still held: skipped at the fly-over's first update
  CLaunchScreen* aim = Active<CLaunchScreen>();
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->Armed, 0);
  Frames(100);
  EXPECT_EQ(aim->Power, 0.0f) << "held since creation: no charging";
  Release(KEY_SPACE);
  Frame();
  EXPECT_EQ(Active<CLaunchScreen>(), aim) << "the release only arms";
  EXPECT_EQ(aim->Armed, 1);
  Press(KEY_SPACE);
  Frame();
  EXPECT_EQ(aim->Power, 0.015f);
}

TEST_F(GameFlow, EscapeFromThePenaltyUnwindsToTheTitle) {
  SeedRandom(2024);
  StartTitle();
  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  ToAiming();
  Shot building;
  ASSERT_TRUE(FindShot(ContentReplaceWithTwo, building));
  Fire(building);
  Fly();
  ASSERT_NE(Active<CPenaltyScreen>(), nullptr);
  HighRound = 0;  // so the game screen's Exit shows
  int starts = Sounds(SoundStart);
  Press(KEY_ESC);
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(ContentPointer, 0);
  EXPECT_EQ(HighRound, 1) << "the unwinding exits CGameScreen, which raises the record";
  EXPECT_EQ(Sounds(SoundStart), starts + 1);
}

TEST_F(GameFlow, ControlsAndBack) {
  StartTitle();
  Press(KEY_K);
  Frame();
  ASSERT_NE(Active<CControlsScreen>(), nullptr);
  Frames(5);
  EXPECT_EQ(Active<CControlsScreen>()->Page, 0) << "the K that opened it, held, turns no page";
  Release(KEY_K);
  Frames(5);
  for (int page : {1, 0, 1}) {  // K again: the other keys; and back
    Tap(KEY_K);
    Frames(2);
    EXPECT_EQ(Active<CControlsScreen>()->Page, page);
  }
  Press(KEY_SPACE);
  Frame();
  EXPECT_NE(Active<CControlsScreen>(), nullptr);
  Release(KEY_SPACE);
  Frame();
  EXPECT_NE(Active<CAttractScreen>(), nullptr);
}

TEST_F(GameFlow, SpaceBeatsKOnTheTitle) {
  StartTitle();
  Press(KEY_K);
  Press(KEY_SPACE);
  Frame();
  EXPECT_NE(Active<CGameScreen>(), nullptr);
}

}  // namespace
