// What teaches the shot: the miss readout, the last shot's path, the skip
// guard, the practice range and the title's keys, and a newcomer model that
// learns city 1 from what the assists show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/random.h"
#include "game/events.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/practice_screen.h"
#include "tests/game_support.h"
#include "world/background.h"
#include "world/city_map.h"
#include "world/object3d.h"

namespace {

// ---- the miss readout ----

TEST(MissReadout, ShortLongLeftAndRightAroundATarget) {
  const struct {
    float launcher[3];
    float impact[3];
    float along, across;
    const char* text;
  } cases[] = {
      // Fire along +z from (0, 5, -100) at a target on the origin.
      {{0, 5, -100}, {0, 0, -42}, -42, 0, "Short by 42    On line"},
      {{0, 5, -100}, {0, 0, 17}, 17, 0, "Long by 17    On line"},
      {{0, 5, -100}, {8, 0, 0}, 0, 8, "On range    Right by 8"},
      {{0, 5, -100}, {-8, 0, 0}, 0, -8, "On range    Left by 8"},
      {{0, 5, -100}, {-3.4f, 12, -20.6f}, -20.6f, -3.4f, "Short by 21    Left by 3"},  // height plays no part
      {{0, 5, -100}, {0.4f, 0, 0.49f}, 0.49f, 0.4f, "On range    On line"},        // under half a unit
      // Fire along -x from (100, 5, 0): beyond the target is -x, right is +z.
      {{100, 5, 0}, {-30, 0, 5}, 30, 5, "Long by 30    Right by 5"},
      {{100, 5, 0}, {12, 0, -7}, -12, -7, "Short by 12    Left by 7"},
  };
  for (const auto& c : cases) {
    float along, across;
    MissFromTarget(c.impact, c.launcher, 0, 0, along, across);
    EXPECT_NEAR(along, c.along, 1e-4) << c.text;
    EXPECT_NEAR(across, c.across, 1e-4) << c.text;
    char text[80];
    MissText(along, across, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

// A city and its launcher, as the fly-over leaves them.
void SeedCity(unsigned int seed, int round) {
  SeedRandom(seed);
  Round = round;
  RandomiseBackground();
  City.Setup(round);
  BuildLaunchView();
}
void SeedCity1(unsigned int seed) { SeedCity(seed, 1); }

// Where a world point lands on the screen seen from the launcher (16.16).
void OnScreen(const float* world, int* out, float* depth) {
  float view[16];
  alCopyInvertMatrix(LaunchView, view);
  alPushMatrix();
  alLoadIdentity();
  alMultMatrix(view);
  float p[3];
  Transform3f(world[0], world[1], world[2], p);
  alPopMatrix();
  *depth = p[2];
  Project3f(p, out);
}

// The words match the picture: "Right" lies right of the target as the
// player looks from the launcher, "Long" beyond it.
class Readout : public GameTest {};
TEST_F(Readout, RightAndLongAsThePlayerSeesThem) {
  for (unsigned int seed : {1u, 2u, 3u}) {
    SeedCity1(seed);
    const float target[3] = {City.TargetX, 0, City.TargetZ};
    const float fx = City.TargetX - LaunchView[12], fz = City.TargetZ - LaunchView[14];
    const float length = std::sqrt(fx * fx + fz * fz);
    // 20 units each way, found by the readout's own measure.
    const float right[3] = {target[0] + 20 * fz / length, 0, target[2] - 20 * fx / length};
    const float beyond[3] = {target[0] + 20 * fx / length, 0, target[2] + 20 * fz / length};
    float along, across;
    MissFromTarget(right, LaunchView + 12, City.TargetX, City.TargetZ, along, across);
    ASSERT_NEAR(across, 20, 1e-3);
    MissFromTarget(beyond, LaunchView + 12, City.TargetX, City.TargetZ, along, across);
    ASSERT_NEAR(along, 20, 1e-3);
    int t[2], r[2], b[2];
    float dt, dr, db;
    OnScreen(target, t, &dt);
    OnScreen(right, r, &dr);
    OnScreen(beyond, b, &db);
    EXPECT_GT(r[0], t[0] + (10 << 16)) << "seed " << seed << ": right of the target on the screen";
    EXPECT_GT(db, dt + 10) << "seed " << seed << ": beyond is farther from the launcher";
  }
}

// ---- a shot through the real contents ----

// Aims (frames of Down, or of Up when negative), charges for so many
// frames, and flies the missile to the end of its flight through the real
// aiming and flight contents, as TryShot does, but on the city as it is:
// the shot is the game's. Returns the flight's ending, and the positions
// the missile passed through: the launch point and each step's.
struct FlownShot {
  int action = ContentStay;
  std::vector<float> positions;
};
FlownShot FlyShot(int downFrames, int chargeFrames, int powerSteps = 0) {
  FlownShot shot;
  ClearKeys();
  CLaunchScreen aim;
  auto step = [](CContentBase& c) {
    PushPointer = 3;
    return c.Update();
  };
  const int pitchKey = downFrames >= 0 ? KEY_DOWN : KEY_UP;
  Keys.Down[pitchKey] = 1;
  for (int i = 0; i < std::abs(downFrames); i++) step(aim);
  Keys.Down[pitchKey] = 0;
  int action = ContentStay;
  if (powerSteps > 0) {  // F at a set power, as the assists allow
    Teaching.SetPowerSteps = powerSteps;
    Keys.Down[KEY_F] = 1;
    action = step(aim);
    Keys.Down[KEY_F] = 0;
  } else {
    Keys.Down[KEY_SPACE] = 1;
    for (int i = 0; i < chargeFrames && action == ContentStay; i++) action = step(aim);
    Keys.Down[KEY_SPACE] = 0;
    if (action == ContentStay) action = step(aim);
  }
  if (action != ContentReplace) return shot;
  CContentBase* guide = ContentStack[3];
  shot.positions.assign(PlayerView + 12, PlayerView + 15);
  guide->Enter();
  for (int frames = 0; shot.action == ContentStay && frames < 20000; frames++) {
    const float* last = &shot.positions[shot.positions.size() - 3];
    // The step the flight takes; a missile that struck is not moved, and
    // one that missed hands the view back to the launcher, so its last
    // position is this step's end rather than what the view says after.
    const float from[3] = {last[0], last[1], last[2]};
    shot.action = step(*guide);
    if (shot.action == ContentStay)
      shot.positions.insert(shot.positions.end(), PlayerView + 12, PlayerView + 15);
    else if (shot.action != ContentPop)
      for (int i = 0; i < 3; i++) shot.positions.push_back(from[i] + PlayerVec[i]);
  }
  for (int slot = 3; slot < PushPointer; slot++) delete ContentStack[slot];
  delete guide;
  PushPointer = 3;
  return shot;
}

class LastShot : public GameTest {};

// The path kept is the flight's own, position for position; each dash of
// the dotted line joins two of them, and the burst sits where the last
// step crossed the ground.
TEST_F(LastShot, TheDottedPathIsTheFlightsOwn) {
  SeedCity1(5);
  NumMissiles = 99;
  Teaching.Assists = true;
  FlownShot shot = FlyShot(60, 15);  // 15 degrees up, under a quarter of the charge: short, into the ground
  ASSERT_EQ(shot.action, ContentReplace) << "a ground hit";
  const LastShotState& last = Teaching.LastShot;
  ASSERT_TRUE(last.Known);
  EXPECT_EQ(last.Path, shot.positions);
  EXPECT_FLOAT_EQ(last.Power, 15 * 0.015f);
  const size_t n = shot.positions.size() / 3;
  ASSERT_GT(n, 10u);
  // The impact: on the ground, between the last two positions.
  const float* a = &shot.positions[3 * (n - 2)];
  const float* b = &shot.positions[3 * (n - 1)];
  EXPECT_EQ(last.Impact[1], 0.0f);
  EXPECT_GE(a[1], 0.0f);
  EXPECT_LT(b[1], 0.0f);
  const float t = (last.Impact[0] - a[0]) / (b[0] - a[0]);
  EXPECT_NEAR(last.Impact[2], a[2] + (b[2] - a[2]) * t, 1e-3);
  EXPECT_NEAR(t, a[1] / (a[1] - b[1]), 1e-3);
  float along, across;
  MissFromTarget(last.Impact, LaunchView + 12, City.TargetX, City.TargetZ, along, across);
  EXPECT_EQ(last.Along, along);
  EXPECT_LT(last.Along, 0.0f) << "short";

  // What the next aiming view draws in the world: each dash between two
  // positions the flight passed through, one every DotSpacing steps.
  static std::vector<std::pair<std::vector<float>, std::vector<float>>> drawn;
  drawn.clear();
  Line3fProbe.Observer = [](const float* p, const float* q) {
    drawn.push_back({std::vector<float>(p, p + 3), std::vector<float>(q, q + 3)});
  };
  CLaunchScreen next;
  next.Draw();
  Line3fProbe.Observer = nullptr;
  auto index = [&](const std::vector<float>& p) {
    for (size_t i = 0; i < n; i++)
      if (std::equal(p.begin(), p.end(), &shot.positions[3 * i])) return static_cast<int>(i);
    return -1;
  };
  std::vector<int> dashes;
  for (const auto& line : drawn) {
    int i = index(line.first), j = index(line.second);
    if (i >= 0 && j == i + 1) dashes.push_back(i);
  }
  EXPECT_EQ(dashes, PathDots(last.Path));
  EXPECT_EQ(dashes.size(), (n - 1 + DotSpacing - 1) / DotSpacing);
  EXPECT_EQ(dashes.front(), 0) << "from the launcher";
}

// Without the assists nothing is kept and nothing more is drawn.
// Each shot's path starts afresh at its own launch: the trails of earlier
// shots never pile up under the next one's.
TEST_F(LastShot, EachShotsPathStartsAfresh) {
  SeedCity1(5);
  NumMissiles = 99;
  Teaching.Assists = true;
  ASSERT_EQ(FlyShot(60, 15).action, ContentReplace) << "the first shot, a miss";
  const FlownShot second = FlyShot(30, 12);
  ASSERT_EQ(second.action, ContentReplace) << "the second, another miss";
  EXPECT_EQ(Teaching.LastShot.Path, second.positions) << "the second shot's path, and nothing of the first";
}

TEST_F(LastShot, NothingWithoutTheAssists) {
  SeedCity1(5);
  NumMissiles = 99;
  FlownShot shot = FlyShot(60, 25);
  ASSERT_EQ(shot.action, ContentReplace);
  EXPECT_FALSE(Teaching.LastShot.Known);
  EXPECT_TRUE(Teaching.LastShot.Path.empty());
  static int lines;
  lines = 0;
  Line3fProbe.Observer = [](const float*, const float*) { lines++; };
  CLaunchScreen next;
  next.Draw();
  const int plain = lines;
  Teaching.Assists = true;  // the same view with the assists: more lines (the numbers)
  lines = 0;
  next.Draw();
  Line3fProbe.Observer = nullptr;
  EXPECT_GT(lines, plain);
}

// ---- the skip guard ----

class SkipGuard : public GameTest {};

// What a Space press does at each moment of the aiming screen's start.
TEST_F(SkipGuard, APressMeantForTheFlyOverDoesNotCharge) {
  const struct {
    const char* what;
    bool assists, afterFlyOver, heldAtStart;
    int pressAt;  // the Update at which Space goes down (1 is the first)
    bool charges;
  } cases[] = {
      {"in the first 0.3 s after a natural end", true, true, false, 1, false},
      {"at the guard's last update", true, true, false, SkipGuardFrames, false},
      {"just after it", true, true, false, SkipGuardFrames + 1, true},
      {"assists off: as ever", false, true, false, 1, true},
      {"after a miss: no guard", true, false, false, 1, true},
      {"held through a skip, assists on", true, false, true, 1, false},
      {"held through a skip, assists off", false, false, true, 1, false},
  };
  for (const auto& c : cases) {
    SeedCity1(9);
    Teaching.Assists = c.assists;
    ClearKeys();
    Keys.Down[KEY_SPACE] = c.heldAtStart;
    CLaunchScreen aim(c.afterFlyOver);
    int update = 0;
    PushPointer = 3;
    for (; update < c.pressAt - 1; update++) EXPECT_EQ(aim.Update(), ContentStay);
    Keys.Down[KEY_SPACE] = 1;
    for (int i = 0; i < 10; i++) EXPECT_EQ(aim.Update(), ContentStay) << c.what;
    EXPECT_EQ(aim.Power > 0.0f, c.charges) << c.what;
    const bool guarded = c.assists && c.afterFlyOver && !c.charges;
    EXPECT_EQ(aim.HeldBack, guarded) << c.what << ": \"Press Space again\" while the guard holds the press back";
    Keys.Down[KEY_SPACE] = 0;
    const int released = aim.Update();
    EXPECT_EQ(released == ContentReplace, c.charges) << c.what << ": the release launches only a charge";
    if (released == ContentReplace) {
      delete ContentStack[3];
      continue;
    }
    // Pressed again after letting go: charges as usual.
    Keys.Down[KEY_SPACE] = 1;
    for (int i = 0; i < 10; i++) aim.Update();
    EXPECT_FLOAT_EQ(aim.Power, 10 * 0.015f) << c.what << ": the next press";
    EXPECT_FALSE(aim.HeldBack) << c.what << ": said no more once it charges";
  }
}

// The fly-over's own end hands the guard over only when it ended by itself.
TEST_F(SkipGuard, OnlyAfterTheFlyOverEndsByItself) {
  const struct {
    bool assists, spaceAtEnd;
    int guard;
  } cases[] = {{true, false, SkipGuardFrames}, {true, true, 0}, {false, false, 0}};
  for (const auto& c : cases) {
    SeedCity1(4);
    Teaching.Assists = c.assists;
    ClearKeys();
    Keys.Down[KEY_SPACE] = c.spaceAtEnd;
    CLevelIntroScreen intro;
    intro.FrameCount = 249;
    PushPointer = 3;
    ASSERT_EQ(intro.Update(), ContentReplace);
    auto* aim = dynamic_cast<CLaunchScreen*>(ContentStack[3]);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->GuardLeft, c.guard) << c.assists << c.spaceAtEnd;
    delete aim;
  }
}

// ---- the practice range and the title's keys ----

class Practice : public GameTest {};

TEST_F(Practice, ChosenCityEndlessMissilesAndNoRecord) {
  StartTitle();
  HighRound = 3;
  Frame();
  Tap(KEY_T);
  Frame();
  auto* range = Active<CPracticeScreen>();
  ASSERT_NE(range, nullptr) << "T opens the practice range";
  EXPECT_EQ(Teaching.Hint, HintDone);
  EXPECT_EQ(range->City, 3) << "from the highest city reached";
  const struct {
    int key, city;
  } moves[] = {{KEY_LEFT, 2}, {KEY_LEFT, 1}, {KEY_LEFT, 1}, {KEY_RIGHT, 2}, {KEY_RIGHT, 3}, {KEY_RIGHT, 3}};
  for (const auto& m : moves) {
    Tap(m.key);
    Frame();
    EXPECT_EQ(range->City, m.city);
  }
  Tap(KEY_LEFT);
  Tap(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  EXPECT_TRUE(Teaching.Practice);
  EXPECT_TRUE(AssistsShown()) << "every assist on in practice";
  EXPECT_EQ(Round, 2);
  // Shots into the ground, far more than any game's missiles.
  Frames(100);  // the city's name
  Tap(KEY_SPACE);  // skip the fly-over
  for (int shot = 0; shot < 12; shot++) {
    while (!Active<CLaunchScreen>()) Frame();
    Frames(2);
    Tap(KEY_SPACE);  // a tap: almost no power
    Frame();
    ASSERT_NE(Active<CGuideScreen>(), nullptr) << "shot " << shot;
    while (Active<CGuideScreen>()) Frame();
  }
  EXPECT_NE(Active<CLaunchScreen>(), nullptr) << "aiming again: never game over";
  EXPECT_TRUE(Teaching.LastShot.Known);
  // A hit moves on: found by trying aims, then flown for real.
  Frame();
  ASSERT_TRUE(FlyAFoundHit({10, 66, 2, 0, 240, 8}));
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  EXPECT_EQ(Round, 3) << "the next city";
  EXPECT_FALSE(Teaching.LastShot.Known) << "a new city: nothing to correct from";
  EXPECT_EQ(HighRound, 3);
  Frames(100);
  Tap(KEY_SPACE);
  while (!Active<CLaunchScreen>()) Frame();
  Press(KEY_SPACE);
  Frames(3);
  Release(KEY_SPACE);
  Frame();
  // Escape, even in a city beyond the record: back to the title, no record.
  Round = 5;
  Tap(KEY_ESC);
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(HighRound, 3) << "practice reaches no record";
  EXPECT_FALSE(Teaching.Practice);
  EXPECT_EQ(Teaching.Hint, HintDone);
}

// A on the title turns the assists on and off with a notice; the hint at
// the practice range comes after a game that ended in city 1 or 2, and
// only then.
TEST_F(Practice, TheTitlesKeysAndHint) {
  StartTitle();
  Frame();
  Tap(KEY_A);
  EXPECT_TRUE(Teaching.Assists);
  EXPECT_EQ(Teaching.NoticeLeft, AssistNoticeFrames);
  Frames(AssistNoticeFrames);
  EXPECT_EQ(Teaching.NoticeLeft, 0);
  Press(KEY_A);
  Frames(5);  // held: one press
  Release(KEY_A);
  EXPECT_FALSE(Teaching.Assists);
  const struct {
    int round;
    int hintBefore, hintAfter;
  } cases[] = {{1, 0, HintEarned}, {2, 0, HintEarned}, {3, 0, 0}, {1, HintDone, HintDone}};
  for (const auto& c : cases) {
    Teaching.Hint = c.hintBefore;
    Tap(KEY_SPACE);
    ASSERT_NE(Active<CGameScreen>(), nullptr);
    Round = c.round;  // as far as this game got
    Tap(KEY_ESC);
    Frame();
    ASSERT_NE(Active<CAttractScreen>(), nullptr);
    EXPECT_EQ(Teaching.Hint, c.hintAfter) << "a game ended in city " << c.round;
  }
}

// ---- a newcomer ----

// A newcomer at city 1 who never steers: from a fixed elevation and a 30%
// charge, each miss corrects the charge by what the readout says (an
// impact short by s of a target D away wants the power times the root of
// D / (D - s), power going with the square root of the range); once one
// step of charge falls short and the next goes long, the charge stays and
// the nose moves by the elevation that closes the gap. Without the
// assists it sees only whether a shot fell short or long, and halves its
// steps. Returns the shots it took to hit, or 0 when five did not.
int Newcomer(unsigned int seed, bool assisted) {
  SeedCity1(seed);
  Teaching.Assists = assisted;
  ForgetLastShot();
  NumMissiles = 99;
  const float distance = City.GetDistanceFromTarget(LaunchView + 12);
  int charge = 20;               // 30%
  int pitch = 30 * 4;            // 30 degrees, a quarter degree a frame
  int shortAt = 0, longAt = 67;  // the charges known to fall short, and long
  int step = 8;                  // without the assists: the next change of charge
  for (int shot = 1; shot <= 5; shot++) {
    FlownShot flown = FlyShot(pitch, charge);
    pitch = 0;
    if (flown.action == ContentPop) return shot;
    if (flown.action == ContentStay) return 0;  // nothing launched
    const bool isShort = assisted ? Teaching.LastShot.Along < 0 : [&] {
      // The view's judgement: did it come down before the target?
      const float* end = &flown.positions[flown.positions.size() - 3];
      float along, across;
      MissFromTarget(end, LaunchView + 12, City.TargetX, City.TargetZ, along, across);
      return along < 0;
    }();
    if (isShort)
      shortAt = std::max(shortAt, charge);
    else
      longAt = std::min(longAt, charge);
    if (!assisted) {
      charge = isShort ? charge + step : charge - step;
      step = std::max(1, step / 2);
      continue;
    }
    const float along = Teaching.LastShot.Along;
    if (longAt == shortAt + 1) {
      // One step apart: keep the shorter charge and stretch it with the nose.
      const double theta = Elevation(LaunchView) * M_PI / 180.0;
      const double missAtShort = isShort ? along : -0.5 * distance * 0.03;  // about half a step
      const double dTheta = -missAtShort / distance / (2.0 / std::tan(2.0 * theta));
      pitch = std::max(1, static_cast<int>(std::lround(dTheta * 180.0 / M_PI * 4.0)));
      charge = shortAt;
      continue;
    }
    const double reached = std::max(static_cast<double>(distance + along), 0.1 * distance);
    const double wanted = charge * std::sqrt(distance / reached);
    int next = static_cast<int>(std::lround(wanted));
    next = std::min(std::max(next, shortAt + 1), longAt - 1);
    charge = next;
  }
  return 0;
}

class NewcomerModel : public GameTest {};

TEST_F(NewcomerModel, HitsCity1WithinFiveShotsWithTheAssists) {
  const int cities = 100;
  int hits[2] = {}, shots[2] = {};  // [assisted]
  std::string missed;
  for (int seed = 1; seed <= cities; seed++)
    for (bool assisted : {true, false}) {
      const int took = Newcomer(static_cast<unsigned int>(seed), assisted);
      hits[assisted] += took > 0;
      shots[assisted] += took;
      if (assisted && took == 0) missed += " " + std::to_string(seed);
    }
  printf("newcomer model, city 1 hit within five shots: %d of %d cities with the assists (%.2f shots each), "
         "%d of %d without (%.2f shots each)\n",
         hits[1], cities, hits[1] ? double(shots[1]) / hits[1] : 0.0, hits[0], cities,
         hits[0] ? double(shots[0]) / hits[0] : 0.0);
  RecordProperty("with_assists", hits[1]);
  RecordProperty("without_assists", hits[0]);
  EXPECT_GE(hits[1], 90) << "cities missed:" << missed;
}

// ---- the first game's lessons ----

class Lessons : public GameTest {};

// The aim says how to raise the nose until it is raised two degrees, then
// how to charge until the first launch, which learns them for good. A game
// played again from a replay teaches and learns nothing.
TEST_F(Lessons, RaiseTheNoseThenChargeThenLearnt) {
  for (bool replayed : {false, true}) {
    SeedCity1(4);
    Teaching.Lesson = LessonRaiseNose;
    Teaching.LessonsLearnt = false;
    GameKind.Replayed = replayed;
    ClearKeys();
    CLaunchScreen aim;
    PushPointer = 3;
    Keys.Down[KEY_UP] = 1;  // lowering it teaches nothing
    for (int i = 0; i < 8; i++) aim.Update();
    Keys.Down[KEY_UP] = 0;
    EXPECT_EQ(Teaching.Lesson, LessonRaiseNose);
    Keys.Down[KEY_DOWN] = 1;
    int updates = 0;
    while (Teaching.Lesson == LessonRaiseNose && updates < 100) {
      aim.Update();
      updates++;
    }
    Keys.Down[KEY_DOWN] = 0;
    if (replayed) {
      EXPECT_EQ(Teaching.Lesson, LessonRaiseNose) << "a replay teaches nothing";
    } else {
      EXPECT_EQ(Teaching.Lesson, LessonCharge);
      // At the first update that raised it two degrees: a quarter degree an update.
      EXPECT_GE(Elevation(LaunchView), LessonNoseRaised);
      EXPECT_LT(Elevation(LaunchView), LessonNoseRaised + 0.25f);
    }
    Keys.Down[KEY_SPACE] = 1;
    for (int i = 0; i < 5; i++) aim.Update();
    EXPECT_EQ(Teaching.Lesson, replayed ? LessonRaiseNose : LessonCharge) << "charging is not yet launching";
    Keys.Down[KEY_SPACE] = 0;
    ASSERT_EQ(aim.Update(), ContentReplace);
    delete ContentStack[3];
    EXPECT_EQ(Teaching.Lesson, replayed ? LessonRaiseNose : 0);
    EXPECT_EQ(Teaching.LessonsLearnt, !replayed);
  }
  GameKind.Replayed = false;
}

// ---- the power in fine steps ----

class FinePower : public GameTest {};

// Page Up and Page Down step the set power by half a per cent (held, they
// repeat as text fields do); F fires at exactly that power; a launch by
// Space makes its power the set one. Without the assists none of these keys
// does anything, and while Space charges they wait.
TEST_F(FinePower, SetInStepsAndFiredWithF) {
  SeedCity1(3);
  Teaching.Assists = true;
  Teaching.SetPowerSteps = 60;
  CLaunchScreen aim;
  auto update = [&aim] {
    PushPointer = 3;
    return aim.Update();
  };
  auto hold = [&](int k, int updates) {
    Keys.Down[k] = 1;
    for (int i = 0; i < updates; i++) update();
    Keys.Down[k] = 0;
    update();
  };
  const struct {
    const char* what;
    int key, updates, steps;
  } presses[] = {
      {"a tap of Page Up", KEY_PGUP, 1, 61},
      {"a tap of Page Down", KEY_PGDN, 1, 60},
      {"Page Down held past the repeat's delay, and twice its pace", KEY_PGDN,
       KeyRepeatDelay + 2 * KeyRepeatEvery, 56},  // the press, then three repeats
      {"Page Up held as long", KEY_PGUP, KeyRepeatDelay + 2 * KeyRepeatEvery, 60},
  };
  for (const auto& p : presses) {
    hold(p.key, p.updates);
    EXPECT_EQ(Teaching.SetPowerSteps, p.steps) << p.what;
  }
  // Charging: the page keys wait.
  Keys.Down[KEY_SPACE] = 1;
  update();
  hold(KEY_PGUP, 1);
  EXPECT_EQ(Teaching.SetPowerSteps, 60) << "no step while Space charges";
  Keys.Down[KEY_SPACE] = 0;
  ASSERT_EQ(update(), ContentReplace) << "the release launches";
  EXPECT_EQ(Teaching.SetPowerSteps, 9) << "three updates of charge: 4.5 per cent, nine steps";
  delete ContentStack[3];

  // F fires at the set power itself: 41.5 per cent, no charge step.
  CLaunchScreen again;
  Teaching.SetPowerSteps = 83;
  GameEvents.Pending.clear();
  Keys.Down[KEY_F] = 1;
  PushPointer = 3;
  ASSERT_EQ(again.Update(), ContentReplace);
  Keys.Down[KEY_F] = 0;
  delete ContentStack[3];
  ASSERT_FALSE(GameEvents.Pending.empty());
  EXPECT_EQ(GameEvents.Pending.back().Kind, EventLaunch);
  EXPECT_FLOAT_EQ(GameEvents.Pending.back().Power, 83 * PowerStep);
  const float speed = std::sqrt(PlayerVec[0] * PlayerVec[0] + PlayerVec[1] * PlayerVec[1] + PlayerVec[2] * PlayerVec[2]);
  EXPECT_NEAR(speed, 8.0f * 0.415f, 1e-5f);
  EXPECT_EQ(Teaching.SetPowerSteps, 83);

  // Without the assists: nothing.
  Teaching.Assists = false;
  CLaunchScreen plain;
  PushPointer = 3;
  for (int k : {KEY_PGUP, KEY_PGDN, KEY_F}) {
    Keys.Down[k] = 1;
    EXPECT_EQ(plain.Update(), ContentStay) << k;
    Keys.Down[k] = 0;
    EXPECT_EQ(plain.Update(), ContentStay) << k;
  }
  EXPECT_EQ(Teaching.SetPowerSteps, 83);
}

// The step is fine enough to hit: in every city from 1 to 20 (three of
// each), from the launcher's start at 30 degrees, or 45 where a building in
// front takes the lower shots, some half per cent of power strikes the
// target with no steering. Printed: in how many of them any power the
// charge's own steps of 1.5 per cent reach would hit at all.
TEST_F(FinePower, AStepOfHalfAPerCentHitsInEveryCity) {
  int chargeCities = 0, hitCities = 0, cases = 0;
  std::string missed;
  Teaching.Assists = true;
  for (int round = 1; round <= 20; round++)
    for (unsigned int seed : {11u, 12u, 13u}) {
      int hits = 0, chargeHits = 0;
      for (int degrees : {30, 45}) {
        for (int steps = 20; steps <= PowerSteps; steps++) {
          SeedCity(seed, round);
          NumMissiles = 99;
          if (TryFineShot(degrees * 4, 0, steps).action != ContentPop) continue;
          hits++;
          chargeHits += steps % 3 == 0;  // 1.5 per cent is three steps
        }
        if (hits) break;
      }
      cases++;
      hitCities += hits > 0;
      chargeCities += chargeHits > 0;
      if (!hits) missed += " city " + std::to_string(round) + " seed " + std::to_string(seed);
    }
  printf("fine power: %d of %d cities have a hitting half per cent; in %d of them the charge's steps hit too\n",
         hitCities, cases, chargeCities);
  EXPECT_EQ(missed, "");
}

// A long miss, then Page Down once and F: the next shot, at half a per cent
// less, lands shorter, in every city from 1 to 20 (two of each), from the
// lowest of 10, 15, 20 and 30 degrees at which a shot lands long on the
// ground, clear of the buildings in front. How much shorter grows with the
// range over the power: printed beside each target's depth along the line
// of fire. (Measured: 10 to 17.5 units, against targets 10.7 to 30 deep;
// from city 7 on it is about the depth, up to half as much again. The
// target is hit all the same by some half per cent, see above, since a
// descending missile enters a building through its roof as well as its
// side.)
TEST_F(FinePower, OnePageDownAfterALongMissLandsShorter) {
  int cities = 0;
  std::string wrong;
  auto shot = [](unsigned int seed, int round, int degrees, int steps, float& along) {
    SeedCity(seed, round);
    Teaching.Assists = true;
    ForgetLastShot();
    NumMissiles = 99;
    const bool ground = FlyShot(degrees * 4, 0, steps).action == ContentReplace;
    along = Teaching.LastShot.Along;
    return ground && along > 0;
  };
  for (int round = 1; round <= 20; round++)
    for (unsigned int seed : {21u, 22u}) {
      int degrees = 0, steps = 0;
      float along = 0, next = 0;
      for (int d : {10, 15, 20, 30}) {
        for (int s = 20; s <= PowerSteps && !steps; s++)
          if (shot(seed, round, d, s, along) && shot(seed, round, d, s - 1, next) && next < along) {
            degrees = d;
            steps = s;
          }
        if (steps) break;
      }
      if (!steps) continue;
      cities++;
      SeedCity(seed, round);
      const Object3d* b = City.Target->Building;
      const float fx = City.TargetX - LaunchView[12], fz = City.TargetZ - LaunchView[14];
      const float length = std::sqrt(fx * fx + fz * fz);
      const float depth = 2 * City.TargetScale *
                          (std::fabs(fx / length) * std::max(std::fabs(b->BoundMin[0]), std::fabs(b->BoundMax[0])) +
                           std::fabs(fz / length) * std::max(std::fabs(b->BoundMin[2]), std::fabs(b->BoundMax[2])));
      const float shorter = along - next;
      printf("city %2d, %2d degrees: one step down lands %5.1f shorter; the target is %4.1f deep\n", round, degrees,
             static_cast<double>(shorter), static_cast<double>(depth));
      if (!(shorter > 0))
        wrong += " city " + std::to_string(round) + " at " + std::to_string(degrees) + " degrees: " +
                 std::to_string(shorter);
    }
  EXPECT_GE(cities, 30) << "most cities have a long miss on the ground";
  EXPECT_EQ(wrong, "") << "a step down always lands shorter";
}

// A newcomer with the assists, anywhere in cities 1 to 10, who never steers:
// from 30 degrees and 30 per cent, each miss sets the power by the readout
// (an impact short by s of a target D away wants the power times the root
// of D / (D - s)), rounded to the nearest half per cent and at least one
// step from the last, and fires with F.
int FineNewcomer(unsigned int seed, int round) {
  SeedCity(seed, round);
  Teaching.Assists = true;
  ForgetLastShot();
  NumMissiles = 99;
  const float distance = City.GetDistanceFromTarget(LaunchView + 12);
  int steps = 60;
  int pitch = 30 * 4;
  for (int shot = 1; shot <= 5; shot++) {
    FlownShot flown = FlyShot(pitch, 0, steps);
    pitch = 0;
    if (flown.action == ContentPop) return shot;
    if (flown.action == ContentStay || !Teaching.LastShot.Known) return 0;
    const float along = Teaching.LastShot.Along;
    const double reached = std::max(static_cast<double>(distance + along), 0.1 * distance);
    int next = static_cast<int>(std::lround(steps * std::sqrt(distance / reached)));
    if (next == steps) next += along < 0 ? 1 : -1;
    steps = std::min(std::max(next, 1), PowerSteps);
  }
  return 0;
}

TEST_F(FinePower, ANewcomerHitsWithinFiveShotsInCities1To10) {
  int hits = 0, shots = 0, cases = 0;
  std::string missed;
  for (int round = 1; round <= 10; round++)
    for (unsigned int seed = 1; seed <= 20; seed++) {
      const int took = FineNewcomer(seed, round);
      cases++;
      hits += took > 0;
      shots += took;
      if (took == 0) missed += " " + std::to_string(round) + "/" + std::to_string(seed);
    }
  printf("newcomer with the power in fine steps, cities 1 to 10: %d of %d hit within five shots (%.2f shots each)\n",
         hits, cases, hits ? double(shots) / hits : 0.0);
  RecordProperty("fine_power_hits", hits);
  EXPECT_GE(hits * 100, 95 * cases) << "missed (city/seed):" << missed;
}

}  // namespace
