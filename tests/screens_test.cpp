// The screens one by one: the attract cycle's frame numbers and its emblem,
// the fire rule, flight endings and missile accounting, steering, the small
// message screens. What the frames look like is the golden frames' business.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/sound.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "screens/attract_screen.h"
#include "screens/controls_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/penalty_screen.h"
#include "tests/game_support.h"
#include "world/buildings.h"
#include "world/city_map.h"

namespace {

// ---- the title screen ----

using Attract = GameTest;

// CrawlLength is measured from a table of lines that ends in a null pointer. A table holding
// nothing but that null still counts 15, so an empty crawl has a run of its own before the cycle
// restarts.
TEST_F(Attract, CrawlLength) {
  CAttractScreen title;
  EXPECT_EQ(title.CrawlLength, 73);
  const char* none[] = {nullptr};
  CAttractScreen empty(none);
  EXPECT_EQ(empty.CrawlLength, 15);
}

// FrameCount rises by one per Update, so the 869 calls of the first loop stop one short of the
// bounce. The restart follows from the crawl length of 73: at 3790, (3790 - 870) / 40 is exactly
// 73 and the cycle goes on; at 3791 it is 73.025, past the length, and the count returns to 0.
TEST_F(Attract, CycleFrameNumbers) {
  StartTitle();
  CAttractScreen* title = Active<CAttractScreen>();
  for (int f = 1; f < 870; f++) title->Update();
  EXPECT_EQ(Sounds(SoundBounce), 0);
  title->Update();
  EXPECT_EQ(title->FrameCount, 870);
  EXPECT_EQ(Sounds(SoundBounce), 1);
  for (int f = 871; f <= 3790; f++) title->Update();
  EXPECT_EQ(title->FrameCount, 3790);
  EXPECT_EQ(Sounds(SoundStart), 1);

  StartCapture();
  title->Draw();
  size_t crawl = CapturedLines.size();
  // Capturing is still running here, so the list must be emptied by hand or the second count would
  // include the first picture.
  CapturedLines.clear();
  const char* none[] = {nullptr};
  CAttractScreen empty(none);
  // Drawing the empty crawl at the same frame number gives the cost of everything except the
  // crawl's own lines, which makes the difference below a measure of the crawl alone.
  empty.FrameCount = 3790;
  empty.Draw();
  size_t headingOnly = CapturedLines.size();
  StopCapture();
  EXPECT_GT(crawl, headingOnly + 300) << "the whole crawl is still drawn at 3790";

  title->Update();
  EXPECT_EQ(title->FrameCount, 0) << "the cycle restarts at 3791";
  EXPECT_EQ(Sounds(SoundStart), 2);
}

// The restart depends on the crawl's length and not on a fixed frame: at 1470, (1470 - 870) / 40
// is exactly 15 and does not exceed it. At 1471 it is 15.025, so the division has to keep its
// fraction; a whole-number division would give 15 and miss the restart.
TEST_F(Attract, EmptyCrawlRestartsEarlier) {
  const char* none[] = {nullptr};
  CAttractScreen empty(none);
  empty.Enter();
  for (int f = 1; f <= 1470; f++) empty.Update();
  EXPECT_EQ(empty.FrameCount, 1470);
  empty.Update();
  EXPECT_EQ(empty.FrameCount, 0);  // (1471 - 870) / 40 > 15
}

TEST_F(Attract, PhasesDrawWhatTheyShould) {
  StartTitle();
  CAttractScreen* title = Active<CAttractScreen>();
  // Sets the frame number and draws without calling Update, so the phase shown depends on
  // FrameCount alone. The lines are returned by value, which lets a result outlive the next
  // capture.
  auto linesAt = [&](int f) {
    title->FrameCount = f;
    StartCapture();
    title->Draw();
    StopCapture();
    return CapturedLines;
  };
  // F = 0: the title alone, 10 below the centre, turned 150 degrees.
  auto first = linesAt(0);
  // The extremes start far outside the picture so that the first line replaces both. A height from
  // -10.5 to -9.5 is one unit of lettering centred on y = -10.
  float low = 1e9f, high = -1e9f;
  for (auto& l : first) {
    low = std::min(low, l.wa[1]);
    high = std::max(high, l.wa[1]);
  }
  EXPECT_NEAR(low, -10.5f, 1e-4f);
  EXPECT_NEAR(high, -9.5f, 1e-4f);
  // These frames sit on either side of each change: 150 is the last with the title alone, 151 the
  // first of the title page, 870 the last of that page and 871 the first of the crawl.
  EXPECT_EQ(linesAt(150).size(), first.size()) << "still only the title";
  EXPECT_GT(linesAt(151).size(), first.size() + 100) << "the title page";
  size_t page = linesAt(870).size();
  EXPECT_GT(page, first.size() + 100);
  EXPECT_LT(linesAt(871).size(), page) << "the crawl starts with the heading and two lines";
  // Every push made while drawing must have been popped again, or the matrix stack would creep
  // upwards from frame to frame.
  EXPECT_EQ(CurrentMatrix, &MatrixStack[0]);
}

TEST_F(Attract, EmblemIsARibbonTiedCube) {
  StartTitle();
  Object3d* cube = Active<CAttractScreen>()->Emblem;
  ASSERT_EQ(cube->NumFaces, 6);
  ASSERT_EQ(cube->NumLines, 79);
  int green = 0, blue = 0;
  for (int i = 0; i < 79; i++) (cube->Lines[i].Colour == ColourGreen ? green : blue)++;
  EXPECT_EQ(green, 55);
  EXPECT_EQ(blue, 24);
  // Each ribbon line lies on the plane of the face it is tied to.
  for (int i = 0; i < 48; i++) {
    const Object3dLine& l = cube->Lines[i];
    ASSERT_EQ(l.Face1, l.Face2);
    // A point p is on the face's plane when Normal . p equals the plane's distance from the
    // origin, which is 1 for this cube; for a normal of (0, 0, 1) that means z = 1.
    const Object3dFace& f = cube->Faces[l.Face1];
    for (const float* p : {l.Start, l.End})
      EXPECT_NEAR(f.Normal[0] * p[0] + f.Normal[1] * p[1] + f.Normal[2] * p[2], 1.0f, 1e-5f)
          << "ribbon line " << i << " on face " << l.Face1;
  }
  for (int i = 55; i < 79; i++) {  // edge segments avoid the ribbon's crossing
    const Object3dLine& l = cube->Lines[i];
    // Only the axis along which the segment runs has differing coordinates. On that axis neither
    // end may come nearer than 0.2 to the middle of the edge.
    for (int k = 0; k < 3; k++)
      if (l.Start[k] != l.End[k]) {
        EXPECT_GE(std::min(std::fabs(l.Start[k]), std::fabs(l.End[k])), 0.2f - 1e-6f);
      }
  }
}

TEST_F(Attract, KeysAreReadByLevel) {
  StartTitle();
  // K stays down while the controls are showing and is let go only after the title is back.
  // Because the title looks at whether a key is down and not at the moment it is pressed, a K
  // still held on the next frame would count again.
  Press(KEY_K);
  Frame();
  ASSERT_NE(Active<CControlsScreen>(), nullptr);
  EXPECT_EQ(Sounds(SoundStart), 1);
  // Space held while the controls leave: the title starts a game at once.
  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  // The controls leave on this release of Space, and the title becoming active again plays its
  // start sound a second time.
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(Sounds(SoundStart), 2);
  Release(KEY_K);
  Press(KEY_SPACE);
  Frame();
  EXPECT_NE(Active<CGameScreen>(), nullptr);
}

// ---- city start ----

TEST(GameScreen, MissileAwards) {
  // The cities are chosen on both sides of each step: the award falls from 3 to 2 between cities 4
  // and 5, and from 2 to 1 between 12 and 13.
  const int cases[][2] = {{1, 3}, {4, 3}, {5, 2}, {12, 2}, {13, 1}, {40, 1}};
  for (const auto& c : cases) EXPECT_EQ(MissileAward(c[0]), c[1]) << c[0];
}

using CityStart = GameTest;

// Enter advances Round and adds the award to the missiles already held, so unspent ones carry
// over. Exit raises HighRound to Round when Round is greater, which is why a repeated Exit is
// harmless.
TEST_F(CityStart, EnterStartsTheNextCityAndExitRaisesTheRecord) {
  SeedRandom(11);
  CGameScreen game;
  EXPECT_EQ(Round, 0);
  for (int city = 1; city <= 13; city++) {
    int before = NumMissiles;
    game.Enter();
    EXPECT_EQ(Round, city);
    EXPECT_EQ(NumMissiles - before, MissileAward(city));
    EXPECT_EQ(game.FrameCount, 0);
    game.Exit();
    EXPECT_EQ(HighRound, std::max(1, city));
    game.Exit();  // twice changes nothing more
    EXPECT_EQ(HighRound, std::max(1, city));
  }
  HighRound = 50;
  game.Exit();
  EXPECT_EQ(HighRound, 50) << "never lowered";
}

TEST_F(CityStart, LaunchViewPlacesTheLauncherLookingAtTheTarget) {
  SeedRandom(3);
  Round = 1;
  City.Setup(1);
  BuildLaunchView();
  float dx = City.TargetX - LaunchView[12], dz = City.TargetZ - LaunchView[14];
  EXPECT_NEAR(LaunchView[13], 5.0f, 1e-4f);
  EXPECT_NEAR(std::hypot(dx, dz), City.StartDistance, 1e-2f);
  // Elements 8 to 10 of the view are its forward axis and 12 to 14 its position. The dot product
  // of a unit forward axis with the offset to the target reaches the full distance only when the
  // two point the same way.
  EXPECT_NEAR(LaunchView[8] * dx + LaunchView[10] * dz, City.StartDistance, 1e-2f) << "looking at it";
  EXPECT_NEAR(LaunchView[9], 0.0f, 1e-6f) << "level";
  EXPECT_NEAR(LaunchView[1], 0.0f, 1e-6f) << "no roll";
}

// ---- aiming ----

class Aiming : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The launcher stands at (10, 5, 20) with its axes along the world's, looking along +z.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 5, 20, 1};
    memcpy(LaunchView, identity, sizeof identity);
    // Screens write their successors to ContentStack from PushPointer on, so slots 3 and 4 receive
    // whatever an Update creates.
    PushPointer = 3;
  }
  void TearDown() override {
    // Only slots below PushPointer were filled by the test and are owned by it. Both slots are
    // then cleared so that no deleted pointer stays in the stack.
    for (int slot = 3; slot < PushPointer; slot++) delete ContentStack[slot];
    for (int slot = 3; slot < 5; slot++) ContentStack[slot] = nullptr;
    GameTest::TearDown();
  }
};

TEST_F(Aiming, ATapLaunchesAtMinimumPower) {
  CLaunchScreen aim;
  EXPECT_EQ(aim.Armed, 1);
  // Creating the aiming screen already places the player's view at the launcher, before any
  // Update.
  EXPECT_EQ(PlayerView[13], 5.0f);
  Press(KEY_SPACE);
  EXPECT_EQ(aim.Update(), ContentStay);
  Release(KEY_SPACE);
  EXPECT_EQ(aim.Update(), ContentReplace);
  EXPECT_EQ(PushPointer, 4);
  EXPECT_NE(dynamic_cast<CGuideScreen*>(ContentStack[3]), nullptr);
  EXPECT_EQ(aim.Power, 0.015f);
  // The multiplication order matters because the comparison is exact in single precision: axis
  // times power first, then times 8, giving about 0.12.
  EXPECT_EQ(PlayerVec[2], (1.0f * 0.015f) * 8.0f);
  EXPECT_EQ(PlayerVec[0], 0.0f);
  EXPECT_EQ(memcmp(PlayerView, LaunchView, sizeof PlayerView), 0);
  EXPECT_EQ(Sounds(SoundPulse), 1);
}

TEST_F(Aiming, HoldingLaunchesByItselfOnTheSixtySeventhFrame) {
  CLaunchScreen aim;
  Press(KEY_SPACE);
  // Each frame adds 0.015, so 66 frames reach about 0.99 and the 67th passes full power at about
  // 1.005, which fires without a release. The expected value carries the rounding of the repeated
  // sum.
  for (int f = 1; f <= 66; f++) ASSERT_EQ(aim.Update(), ContentStay) << f;
  EXPECT_EQ(aim.Update(), ContentReplace);
  EXPECT_EQ(aim.Power, 1.0049993f);
  EXPECT_EQ(PlayerVec[2], (1.0f * 1.0049993f) * 8.0f);
}

// A Space still held from the screen before must not charge a shot. The first Update that sees the
// key up arms the launcher without firing, and only the next press adds power.
TEST_F(Aiming, SpaceHeldSinceCreationOnlyArms) {
  Press(KEY_SPACE);
  CLaunchScreen aim;
  EXPECT_EQ(aim.Armed, 0);
  for (int f = 0; f < 100; f++) ASSERT_EQ(aim.Update(), ContentStay);
  EXPECT_EQ(aim.Power, 0.0f);
  Release(KEY_SPACE);
  EXPECT_EQ(aim.Update(), ContentStay);
  EXPECT_EQ(aim.Armed, 1);
  Press(KEY_SPACE);
  aim.Update();
  EXPECT_EQ(aim.Power, 0.015f);
}

TEST_F(Aiming, KeysTurnTheLauncherWithoutRoll) {
  float start[16];
  memcpy(start, LaunchView, sizeof start);
  CLaunchScreen aim;
  Press(KEY_UP);
  Press(KEY_DOWN);
  Press(KEY_LEFT);
  Press(KEY_RIGHT);
  aim.Update();
  // The comparison is bit for bit, so cancelling keys must leave the matrix free even of rounding
  // drift.
  EXPECT_EQ(memcmp(start, LaunchView, sizeof start), 0) << "opposite keys cancel";
  Release(KEY_DOWN);
  Release(KEY_LEFT);
  for (int f = 0; f < 40; f++) aim.Update();  // 10 degrees down and to the right
  // Forty frames at 0.25 degrees make 10 degrees, so the forward axis has a height of -sin 10,
  // about -0.174.
  EXPECT_NEAR(LaunchView[9], -std::sin(10 * M_PI / 180), 1e-3) << "Up tips the aim down";
  EXPECT_GT(LaunchView[8], 0.1f) << "Right turns it to the right (+x)";
  EXPECT_NEAR(LaunchView[1], 0.0f, 1e-6f) << "the side axis stays level";
  EXPECT_EQ(LaunchView[13], 5.0f);
}

// ---- flight ----

void PlaceMissile(float x, float y, float z, float vx, float vy, float vz) {
  // Position and velocity are set separately: the axes stay level whatever the velocity, until an
  // Update rebuilds them.
  const float level[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
  memcpy(PlayerView, level, sizeof level);
  PlayerVec[0] = vx;
  PlayerVec[1] = vy;
  PlayerVec[2] = vz;
}

using Flight = Aiming;

// Each case is settled by a single Update. A target hit costs a missile only if the bonus was
// forfeited, the ground costs one, and a wrong building costs two. Running out ends the game,
// except after a target hit, where the city still counts as done with 0 left.
TEST_F(Flight, EndingsAndMissileAccounting) {
  enum Where { Target, Building, Ground, TargetAndBuilding, BuildingBelowGround };
  const struct {
    const char* what;
    Where where;
    int missiles;
    bool steer;
    int action, after;
    bool penalty;
  } cases[] = {
      {"target untouched", Target, 3, false, ContentPop, 3, false},
      {"target with steering", Target, 3, true, ContentPop, 2, false},
      {"target with the last missile", Target, 1, true, ContentPop, 0, false},
      {"ground", Ground, 3, false, ContentReplace, 2, false},
      {"ground, last missile", Ground, 1, false, ContentReplaceTwo, 0, false},
      {"wrong building", Building, 3, false, ContentReplaceWithTwo, 1, true},
      {"wrong building, two left", Building, 2, false, ContentReplaceTwo, 0, false},
      {"target and another building: a target hit", TargetAndBuilding, 3, false, ContentPop, 3, false},
      {"building and below the ground: the building", BuildingBelowGround, 3, false, ContentReplaceWithTwo, 1, true},
  };
  for (const auto& c : cases) {
    BuildTestCity(City);
    switch (c.where) {
      // The upward 0.01 is used up by the first frame's gravity, so the missile crosses at a
      // constant height of 20 and the step along z decides what it meets.
      case Target: PlaceMissile(-89.6f, 20, 30, 0, 0.01f, 40); break;
      case Building: PlaceMissile(-89.6f, 20, -20, 0, 0.01f, -40); break;
      // Gravity acts before the move: the height goes from 0.005 to -0.005, just under the ground.
      case Ground: PlaceMissile(89.6f, 0.005f, 89.6f, 0, 0, 0.1f); break;
      // One step from z = -200 to 200 passes through both the wrong building and the target, and
      // the target must win.
      case TargetAndBuilding: PlaceMissile(-89.6f, 20, -200, 0, 0.01f, 400); break;
      case BuildingBelowGround: PlaceMissile(-89.6f, 0.005f, -30, 0, 0, -30); break;
    }
    NumMissiles = c.missiles;
    ClearKeys();
    CGuideScreen flight;
    flight.Enter();
    EXPECT_EQ(Bonus, 1);
    if (c.steer) {
      Press(KEY_LEFT);
      Press(KEY_RIGHT);  // cancelling keys still forfeit the bonus
    }
    PushPointer = 3;
    int action = flight.Update();
    EXPECT_EQ(action, c.action) << c.what;
    EXPECT_EQ(NumMissiles, c.after) << c.what;
    EXPECT_EQ(Bonus, c.steer ? 0 : 1) << c.what;
    if (action == ContentReplaceWithTwo) {
      // The penalty lies above the launcher in the stack, so it shows first and uncovers the next
      // shot when it pops.
      EXPECT_NE(dynamic_cast<CLaunchScreen*>(ContentStack[3]), nullptr);
      EXPECT_EQ(c.penalty, dynamic_cast<CPenaltyScreen*>(ContentStack[4]) != nullptr);
    }
    if (action == ContentReplaceTwo) {
      EXPECT_NE(dynamic_cast<CGameOverScreen*>(ContentStack[3]), nullptr);
    }
    if (action == ContentReplace) {
      EXPECT_NE(dynamic_cast<CLaunchScreen*>(ContentStack[3]), nullptr);
    }
    // Each case frees its own successors and rewinds PushPointer, which leaves TearDown nothing to
    // delete twice.
    for (int slot = 3; slot < PushPointer; slot++) delete ContentStack[slot];
    PushPointer = 3;
  }
}

// The velocity becomes -0.5 before the move, so the missile lands on exactly 0 and flies on; only
// a height below 0 ends the flight. The next step falls by 0.51 and does.
TEST_F(Flight, AStepEndingExactlyOnTheGroundKeepsFlying) {
  delete City.Root;
  City.Root = nullptr;
  PlaceMissile(0, 0.5f, 0, 0, -0.49f, 1);
  // With missiles to spare, hitting the ground leads to another launch instead of the end of the
  // game.
  NumMissiles = 3;
  CGuideScreen flight;
  EXPECT_EQ(flight.Update(), ContentStay);
  EXPECT_EQ(PlayerView[13], 0.0f);
  EXPECT_EQ(PlayerVec[1], -0.5f);
  EXPECT_EQ(flight.Update(), ContentReplace);
}

TEST_F(Flight, GravityAndTheRebuiltAxes) {
  PlaceMissile(500, 100, 500, 0, 0, 2);
  CGuideScreen flight;
  flight.Update();
  // The subtraction is done in double precision and then narrowed, which the exact comparison
  // depends on.
  EXPECT_EQ(PlayerVec[1], static_cast<float>(0.0 - 0.01));
  EXPECT_EQ(PlayerView[14], 502.0f);
  EXPECT_EQ(PlayerView[1], 0.0f) << "the missile never rolls";
  EXPECT_NEAR(PlayerView[8] * PlayerView[8] + PlayerView[9] * PlayerView[9] + PlayerView[10] * PlayerView[10], 1.0, 1e-6);
  EXPECT_GT(PlayerView[5], 0.99f) << "up stays up in near-level flight";
}

TEST_F(Flight, SteeringRatesByCity) {
  const struct {
    int round;
    float rate;
  } cases[] = {{1, 0.1f}, {4, 0.1f}, {5, 0.075f}, {14, 0.075f}, {15, 0.06f}, {24, 0.06f},
               {25, 0.04f}, {34, 0.04f}, {35, 0.02f}, {99, 0.02f}};
  for (const auto& c : cases) EXPECT_EQ(SteeringRate(c.round), c.rate) << c.round;
  // Up for one frame at city 4 and city 5: the nose drops by the rate.
  for (const auto& c : {cases[1], cases[2], cases[8]}) {
    Round = c.round;
    PlaceMissile(500, 100, 500, 0, 0, 1);
    ClearKeys();
    Press(KEY_UP);
    CGuideScreen flight;
    flight.Update();
    // Adding 0.01 takes gravity out again. With a speed of 1 the remaining vertical part is the
    // sine of the turn: 0.1 degrees at city 4 gives about -0.00175.
    EXPECT_NEAR(PlayerVec[1] + 0.01f, -std::sin(c.rate * M_PI / 180), 1e-6) << c.round;
  }
}

TEST_F(Flight, StraightUpStaysFiniteAndComesDown) {
  // A launcher pitched straight up: the velocity has no horizontal part.
  const float upright[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 500, 5, 500, 1};
  // With no horizontal velocity there is no heading from which to derive a level side axis, so a
  // plain normalisation would divide by zero. The view must stay finite through the climb, the
  // turning point and the fall.
  memcpy(PlayerView, upright, sizeof upright);
  PlayerVec[0] = 0;
  PlayerVec[1] = 2;
  PlayerVec[2] = 0;
  NumMissiles = 3;
  CGuideScreen flight;
  int action = ContentStay, frames = 0;
  float top = 0;
  // Starting at 2 and losing 0.01 a frame, the missile climbs for about 200 frames to a height
  // near 204 and is down after about 400. The limit of 2000 only keeps a missile that never lands
  // from hanging the test.
  while (action == ContentStay && frames < 2000) {
    if (frames % 50 == 25) {  // steering while vertical, now and then
      Press(KEY_LEFT);
    } else {
      Release(KEY_LEFT);
    }
    PushPointer = 3;
    action = flight.Update();
    frames++;
    for (float v : PlayerView) ASSERT_TRUE(std::isfinite(v)) << "frame " << frames;
    for (float v : PlayerVec) ASSERT_TRUE(std::isfinite(v)) << "frame " << frames;
    top = std::max(top, PlayerView[13]);
  }
  EXPECT_EQ(action, ContentReplace) << "it fell back to the ground";
  EXPECT_GT(top, 150.0f);
  EXPECT_EQ(PlayerView[1], 0.0f);
  StartCapture();
  flight.Draw();  // the camera and HUD take the finite values
  StopCapture();
}

// ---- the message screens ----

TEST(MessageScreens, PenaltyPopsAfterFiftyUpdates) {
  // The first 49 updates stay and the fiftieth pops.
  CPenaltyScreen penalty;
  for (int f = 1; f < 50; f++) ASSERT_EQ(penalty.Update(), ContentStay) << f;
  EXPECT_EQ(penalty.Update(), ContentPop);
}

TEST(MessageScreens, GameOverLeavesOnARelease) {
  ClearKeys();
  {
    // The screen must notice the key going from down to up; neither a key that is up from the
    // start nor one that stays down is enough.
    Keys.Down[KEY_SPACE] = 1;  // held from the game: its release leaves at once
    CGameOverScreen over;
    EXPECT_EQ(over.Update(), ContentStay);
    Keys.Down[KEY_SPACE] = 0;
    EXPECT_EQ(over.Update(), ContentPop);
  }
  {
    CGameOverScreen over;
    EXPECT_EQ(over.Update(), ContentStay);
    Keys.Down[KEY_SPACE] = 1;
    for (int f = 0; f < 10; f++) EXPECT_EQ(over.Update(), ContentStay);
    Keys.Down[KEY_SPACE] = 0;
    EXPECT_EQ(over.Update(), ContentPop);
    // One update before the press, ten while held and one for the release make 12, so the leaving
    // frame is counted too.
    EXPECT_EQ(over.FrameCount, 12);
  }
}

TEST(MessageScreens, ControlsLeaveOnARelease) {
  ClearKeys();
  Keys.Down[KEY_SPACE] = 1;
  // The constructor records that Space is already down, so the very first Update can see the
  // release and leave.
  CControlsScreen held;
  EXPECT_EQ(held.SpaceHeld, 1);
  Keys.Down[KEY_SPACE] = 0;
  EXPECT_EQ(held.Update(), ContentPop);
  CControlsScreen fresh;
  EXPECT_EQ(fresh.Update(), ContentStay);
  Keys.Down[KEY_SPACE] = 1;
  EXPECT_EQ(fresh.Update(), ContentStay);
  Keys.Down[KEY_SPACE] = 0;
  EXPECT_EQ(fresh.Update(), ContentPop);
}

using ControlsLayout = PageTest;

// Each row gives its position and its length in characters, each character one unit wide and one
// high. The first row's x is its centre, the others' x is their left edge. Rows do not overlap, so
// a stroke can belong to one row only.
TEST_F(ControlsLayout, RowsLandWhereTheTableSays) {
  const struct {
    float x, y, z;
    int length;
  } rows[] = {{0, 9.5f, 14, 8},      {-17, 10.5f, 18, 4},  {-14, 9, 18, 9},    {-4, 9, 18, 19},
              {-4, 7.5f, 18, 7},     {-14, 5.5f, 18, 7},   {-4, 5.5f, 18, 21}, {-4, 4, 18, 21},
              {-14, 2, 18, 8},       {-4, 2, 18, 13},      {-4, 0.5f, 18, 17}, {-4, -1, 18, 22},
              {-4, -2.5f, 18, 11},   {-17, -4.5f, 18, 7},  {-14, -6, 18, 7},   {-4, -6, 18, 18},
              {-14, -8, 18, 8},      {-4, -8, 18, 15},     {-14, -10, 18, 4},  {-4, -10, 18, 22},
              {-4, -11.5f, 18, 18}};
  CControlsScreen controls;
  StartCapture();
  controls.Draw();
  StopCapture();
  std::vector<int> used(21, 0);
  for (const CapturedLine& l : CapturedLines) {
    bool placed = false;
    for (int r = 0; r < 21 && !placed; r++) {
      // For the heading, 0 - 8 / 2 puts the left edge at -4 and the right edge at 4.
      float left = r == 0 ? rows[r].x - rows[r].length / 2.0f : rows[r].x;
      bool fits = true;
      // Both ends of a stroke must lie in the same row's box, so one that strays between rows fits
      // none.
      for (const float* p : {l.wa, l.wb})
        fits = fits && std::fabs(p[2] - rows[r].z) < 1e-3f && std::fabs(p[1] - rows[r].y) <= 0.5f + 1e-3f &&
               p[0] >= left - 1e-3f && p[0] <= left + rows[r].length + 1e-3f;
      if (fits) {
        used[r]++;
        placed = true;
      }
    }
    EXPECT_TRUE(placed) << "a stroke outside every row at " << l.wa[0] << "," << l.wa[1] << "," << l.wa[2];
  }
  // The check above finds strokes without a row; this one finds rows without strokes, such as a
  // line of text left out.
  for (int r = 0; r < 21; r++) EXPECT_GT(used[r], 0) << "row " << r + 1 << " drew nothing";
  EXPECT_EQ(CurrentMatrix, &MatrixStack[0]);
}

}  // namespace
