// A long, deterministic soak of the whole game in process: a bot plays from
// the title with plausible keys (starting games, skipping fly-overs, aiming,
// charging, steering, losing, opening the controls, pressing Escape now and
// then) through the real contents and the real stack, drawing every frame
// into a 1024 x 768 page with a guard band round it. After every frame it
// checks what must always hold.
//
// To reach the high cities in a sensible time the bot also flies homing
// stretches that aim from the city's target position, and, as a declared
// shortcut, sometimes moves Round ahead just before a target hit starts the
// next city (so every steering-rate and start-bearing band is flown).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/random.h"
#include "game/game_state.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/matrix_stack.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "screens/controls_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/penalty_screen.h"
#include "tests/game_support.h"
#include "world/city_map.h"

#ifndef QUARVEX_SOAK_FRAMES
#define QUARVEX_SOAK_FRAMES 200000
#endif

namespace {

const int Guard = 4;

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * 4;
}

char Kind(CContentBase* c) {
  if (dynamic_cast<CAttractScreen*>(c)) return 'T';
  if (dynamic_cast<CControlsScreen*>(c)) return 'K';
  if (dynamic_cast<CGameOverScreen*>(c)) return 'O';
  if (dynamic_cast<CGameScreen*>(c)) return 'G';
  if (dynamic_cast<CLevelIntroScreen*>(c)) return 'I';
  if (dynamic_cast<CLaunchScreen*>(c)) return 'L';
  if (dynamic_cast<CGuideScreen*>(c)) return 'F';
  if (dynamic_cast<CPenaltyScreen*>(c)) return 'P';
  return '?';
}

std::string Shape() {
  std::string s;
  for (int i = 0; i <= ContentPointer; i++) s += Kind(ContentStack[i]);
  return s;
}

// Where a missile from (p, v) comes down to the height of the target's top
// (or the ground), flying on without steering.
void PredictLanding(const float* p0, const float* v0, float top, float* out) {
  float p[3] = {p0[0], p0[1], p0[2]}, v[3] = {v0[0], v0[1], v0[2]};
  for (int i = 0; i < 4000; i++) {
    v[1] = static_cast<float>(static_cast<double>(v[1]) - 0.01);
    float q[3] = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
    if ((v[1] < 0 && q[1] < top) || q[1] < 0) {
      out[0] = q[0], out[1] = q[1], out[2] = q[2];
      return;
    }
    p[0] = q[0], p[1] = q[1], p[2] = q[2];
  }
  out[0] = p[0], out[1] = p[1], out[2] = p[2];
}

// The bot: what a restless but plausible player does with each screen.
class Bot {
 public:
  explicit Bot(unsigned seed) : rng_(seed) {}

  void Keys(char screen) {
    ClearKeys();
    if (screen != last_) Arrive(screen);
    last_ = screen;
    if (screen != 'T' && Chance(serious_ ? 1.0 / 200000 : 1.0 / 5000)) {  // now and then, back to the title
      key[KEY_ESC] = 1;
      return;
    }
    switch (screen) {
      case 'T':
        if (--wait_ > 0) return;
        key[Chance(0.1) ? KEY_K : KEY_SPACE] = 1;
        break;
      case 'K':
      case 'O':
        if (--wait_ < 0 && wait_ > -4) key[KEY_SPACE] = 1;
        break;
      case 'I':
        if (skip_ && --wait_ <= 0) key[KEY_SPACE] = 1;
        break;
      case 'L': Aim(); break;
      case 'F': Steer(); break;
      default: break;
    }
  }

  bool homing = false;  // the current shot is meant for the target
  int bumps = 0;        // times Round was moved ahead

 private:
  std::mt19937 rng_;
  char last_ = 0;
  int wait_ = 0;
  bool skip_ = false;
  int phase_ = 0, pitchFrames_ = 0, yawFrames_ = 0, yawKey_ = 0, pitchKey_ = 0, charge_ = 0;
  bool serious_ = false;  // this game is played for the target
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

  void Arrive(char screen) {
    switch (screen) {
      case 'T':
        wait_ = Between(1, 200);
        serious_ = Chance(0.5);
        break;
      case 'K':
      case 'O': wait_ = Between(10, 120); break;
      case 'I':
        skip_ = Chance(0.7);
        wait_ = Between(1, 200);
        break;
      case 'L':
        homing = Chance(serious_ ? 0.95 : 0.3);
        phase_ = 0;
        pitchFrames_ = Between(0, 120);
        pitchKey_ = Chance(0.7) ? KEY_DOWN : KEY_UP;
        yawFrames_ = Between(0, 60);
        yawKey_ = Chance(0.5) ? KEY_LEFT : KEY_RIGHT;
        charge_ = Between(1, 80);
        wait_ = Between(0, 30);
        break;
      default: break;
    }
  }

  // Horizontal bearing and elevation of the target from the launcher, in
  // the launcher's terms: how far to turn left and how high to point.
  void Aim() {
    if (wait_-- > 0) return;  // a charge needs Space up first: the launcher may be disarmed
    if (!homing) {
      if (phase_ == 0 && pitchFrames_-- > 0) {
        key[pitchKey_] = 1;
        if (yawFrames_-- > 0) key[yawKey_] = 1;
        return;
      }
      phase_ = 1;
      if (charge_-- > 0) key[KEY_SPACE] = 1;  // released after: the launch
      return;
    }
    float* f = LaunchView + 8;
    float tx = City.TargetX - LaunchView[12], tz = City.TargetZ - LaunchView[14];
    float distance = std::hypot(tx, tz);
    float heading = std::atan2(f[0], f[2]), wanted = std::atan2(tx, tz);
    float turn = std::remainder(heading - wanted, 2 * static_cast<float>(M_PI));
    if (phase_ == 0) {
      if (std::fabs(turn) > 0.003f) {
        key[turn > 0 ? KEY_LEFT : KEY_RIGHT] = 1;  // Left turns towards -x round +y
        return;
      }
      float elevation = std::asin(std::fmax(-1.0f, std::fmin(1.0f, f[1])));
      float want = 55 * static_cast<float>(M_PI) / 180;
      if (std::fabs(elevation - want) > 0.004f) {
        key[elevation < want ? KEY_DOWN : KEY_UP] = 1;
        return;
      }
      // The charge whose unsteered flight comes down nearest the target.
      float best = 1e9f, power = 0;
      charge_ = 1;
      for (int n = 1; n <= 66; n++) {
        power += 0.015f;
        float v[3] = {f[0] * power * 8, f[1] * power * 8, f[2] * power * 8}, land[3];
        PredictLanding(LaunchView + 12, v, 2 * City.TargetScale, land);
        float miss = std::fabs(std::hypot(land[0] - LaunchView[12], land[2] - LaunchView[14]) - distance);
        if (miss < best) best = miss, charge_ = n;
      }
      phase_ = 1;
    }
    if (charge_-- > 0) key[KEY_SPACE] = 1;
  }

  void Steer() {
    if (!homing) {
      if (Chance(0.02)) yawKey_ = Chance(0.3) ? 0 : (Chance(0.5) ? KEY_LEFT : KEY_RIGHT);
      if (Chance(0.02)) pitchKey_ = Chance(0.4) ? 0 : (Chance(0.5) ? KEY_UP : KEY_DOWN);
      if (yawKey_) key[yawKey_] = 1;
      if (pitchKey_) key[pitchKey_] = 1;
      return;
    }
    // Predict the landing and steer it onto the target's centre.
    float land[3];
    PredictLanding(PlayerView + 12, PlayerVec, 2 * City.TargetScale, land);
    float ex = City.TargetX - land[0], ez = City.TargetZ - land[2];
    float side = ex * PlayerView[0] + ez * PlayerView[2];  // + : the target lies to the right
    float along = ex * PlayerView[8] + ez * PlayerView[10];  // + : coming down short
    float tolerance = 0.25f * City.TargetScale;
    if (side > tolerance) key[KEY_RIGHT] = 1;
    if (side < -tolerance) key[KEY_LEFT] = 1;
    if (along > tolerance) key[KEY_DOWN] = 1;
    if (along < -tolerance) key[KEY_UP] = 1;
    // The declared shortcut: just before the target is struck, move Round
    // ahead so that the next city is a much later one.
    float next[3] = {PlayerView[12] + PlayerVec[0], PlayerView[13] + PlayerVec[1] - 0.01f,
                     PlayerView[14] + PlayerVec[2]};
    bool closing = std::hypot(next[0] - City.TargetX, next[2] - City.TargetZ) < 2.5f * City.TargetScale &&
                   next[1] < 2.5f * City.TargetScale;
    if (closing && Round < 48 && Chance(0.2)) {
      Round += Between(2, 7);
      bumps++;
    }
  }
};

class Soak : public GameTest {
 protected:
  BITMAP* Parent = nullptr;
  BITMAP* Inner = nullptr;
  void SetUp() override {
    GameTest::SetUp();
    Parent = create_bitmap_ex(8, 1024 + 2 * Guard, 768 + 2 * Guard);
    clear_bitmap(Parent);
    Inner = create_sub_bitmap(Parent, Guard, Guard, 1024, 768);
    SetRenderTarget(Inner);
  }
  void TearDown() override {
    GameTest::TearDown();  // points the renderer away from the pages first
    destroy_bitmap(Inner);
    destroy_bitmap(Parent);
  }
  bool GuardUntouched() const {
    for (int y = 0; y < Parent->h; y++) {
      const unsigned char* row = Parent->line[y];
      if (y < Guard || y >= Guard + 768) {
        for (int x = 0; x < Parent->w; x++)
          if (row[x]) return false;
      } else {
        for (int x = 0; x < Guard; x++)
          if (row[x] || row[Guard + 1024 + x]) return false;
      }
    }
    return true;
  }
};

TEST_F(Soak, HoursOfPlayKeepEveryRule) {
  const int frames = QUARVEX_SOAK_FRAMES;
  SeedRandom(20261215);
  Bot bot(7);
  StartTitle();
  const std::set<std::string> shapes = {"T", "TK", "TO", "TG", "TGI", "TGL", "TGF", "TGLP"};
  // Steering rates and start bearings are both banded by Round / 5 (0 to 7 and on).
  std::set<int> bandsFlown;
  int highest = 0, games = 0, targets = 0, penalties = 0, overs = 0;
  long residentEarly = 0;

  for (int frame = 0; frame < frames; frame++) {
    std::string before = Shape();
    char active = before.back();
    int missiles = NumMissiles, round = Round, bumps = bot.bumps;
    bot.Keys(active);
    if (bot.bumps != bumps) round = Round;  // the declared shortcut moved it ahead
    Frame();
    ASSERT_GE(ContentPointer, 0) << "the bot never quits from the title";

    std::string after = Shape();
    ASSERT_TRUE(shapes.count(after)) << "impossible stack " << after << " at frame " << frame;
    ASSERT_EQ(CurrentMatrix, &MatrixStack[0]) << frame;
    for (float v : PlayerView) ASSERT_TRUE(std::isfinite(v)) << frame;
    for (float v : PlayerVec) ASSERT_TRUE(std::isfinite(v)) << frame;

    // Missiles move only as the rules say.
    char now = after.back();
    int delta = NumMissiles - missiles;
    if (active == 'T' && now == 'G') {
      games++;
      ASSERT_EQ(Round, 1);
      ASSERT_EQ(NumMissiles, 3) << frame;
    } else if (active == 'F' && now == 'G') {
      targets++;
      int award = MissileAward(Round);
      ASSERT_TRUE(delta == award || delta == award - 1) << "target hit: " << delta << " at frame " << frame;
      ASSERT_GT(Round, round);
    } else if (active == 'F' && now == 'L') {
      ASSERT_EQ(delta, -1) << "ground at frame " << frame;
    } else if (active == 'F' && now == 'P') {
      penalties++;
      ASSERT_EQ(delta, -2) << "wrong building at frame " << frame;
    } else if (active == 'F' && now == 'O') {
      overs++;
      ASSERT_TRUE(delta == -1 || delta == -2) << frame;
      ASSERT_LE(NumMissiles, 0);
    } else {
      ASSERT_EQ(delta, 0) << before << " -> " << after << " at frame " << frame;
      if (before.size() > 1 && after.size() > 1) {
        ASSERT_EQ(Round, round) << frame;
      }
    }
    if (now == 'F') bandsFlown.insert(std::min(Round / 5, 7));
    highest = std::max(highest, Round);

    if ((frame & 255) == 0) {
      ASSERT_TRUE(GuardUntouched()) << "a pixel outside the page, frame " << frame;
    }
    if (frame == frames / 10) residentEarly = ResidentKiB();
  }
  ASSERT_TRUE(GuardUntouched());
  long residentLate = ResidentKiB();
  printf("soak: %d frames, %d games, %d targets, %d penalties, %d games over, highest city %d, "
         "%d shortcuts, memory %ld KiB -> %ld KiB\n",
         frames, games, targets, penalties, overs, highest, bot.bumps, residentEarly, residentLate);
  EXPECT_LT(residentLate - residentEarly, 2048) << "memory grew over the run";
  EXPECT_GT(games, 3);
  EXPECT_GT(targets, 5);
  EXPECT_GT(penalties, 0);
  EXPECT_GT(overs, 0);
  if (frames >= 100000) {
    EXPECT_GE(highest, 40);
    EXPECT_EQ(bandsFlown.size(), 8u) << "every steering-rate and start-bearing band flown";
  }
}

}  // namespace
