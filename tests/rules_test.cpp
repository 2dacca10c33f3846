// The rules a picture cannot show: which way and how fast each key turns the
// launcher and the missile, the launch velocity and gravity, what the title's
// keys do besides starting something, and which file each game event plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/sound.h"
#include "program/main_loop.h"
#include "screens/attract_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "tests/game_support.h"
#include "world/city_map.h"

namespace {

constexpr double Degree = M_PI / 180.0;

struct Direction {
  double pitch, yaw;  // degrees: up positive; towards +x positive
};

Direction DirectionOf(const float* v) {
  return {std::atan2(v[1], std::hypot(v[0], v[2])) / Degree, std::atan2(v[0], v[2]) / Degree};
}

class Steering : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    delete City.Root;  // open ground: nothing to hit
    City.Root = nullptr;
    PushPointer = 3;
  }
  void TearDown() override {
    for (int slot = 3; slot < 5; slot++) {
      delete ContentStack[slot];
      ContentStack[slot] = nullptr;
    }
    GameTest::TearDown();
  }
  static void LevelCamera(float* m, float x, float y, float z) {
    const float level[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    memcpy(m, level, sizeof level);
  }
};

// Aiming: each cursor key turns the line of sight by 0.25 degrees a frame;
// Up tips it down, Down up, Left to the left (-x), Right to the right (+x).
TEST_F(Steering, AimingKeysTurnTheLauncher) {
  const struct {
    int key;
    int frames;
    Direction turn;
  } cases[] = {
      {KEY_UP, 8, {-2, 0}},   {KEY_DOWN, 8, {2, 0}},   {KEY_LEFT, 8, {0, -2}},   {KEY_RIGHT, 8, {0, 2}},
      {KEY_UP, 40, {-10, 0}}, {KEY_DOWN, 40, {10, 0}}, {KEY_LEFT, 40, {0, -10}}, {KEY_RIGHT, 40, {0, 10}},
  };
  for (const auto& c : cases) {
    LevelCamera(LaunchView, 10, 5, 20);
    ClearKeys();
    CLaunchScreen aim;
    Keys.Down[c.key] = 1;
    for (int f = 0; f < c.frames; f++) ASSERT_EQ(aim.Update(), ContentStay);
    Direction d = DirectionOf(LaunchView + 8);
    EXPECT_NEAR(d.pitch, c.turn.pitch, 1e-3) << "key " << c.key << ", " << c.frames << " frames";
    EXPECT_NEAR(d.yaw, c.turn.yaw, 1e-3) << "key " << c.key << ", " << c.frames << " frames";
    EXPECT_NEAR(LaunchView[1], 0.0f, 1e-6f) << "the launcher never rolls";
    EXPECT_EQ(LaunchView[12], 10.0f);
    EXPECT_EQ(LaunchView[13], 5.0f);
    EXPECT_EQ(LaunchView[14], 20.0f);
  }
}

// Flight: each key turns the velocity by the city's pitch rate (Up and Down)
// or by 0.25 degrees (Left and Right) a frame, measured against the same
// flight without the key so that gravity drops out, and forfeits the bonus.
TEST_F(Steering, FlightKeysTurnTheMissileAtTheCitysRate) {
  const struct {
    int round;
    double pitchRate;
  } rows[] = {{1, 0.1}, {4, 0.1}, {5, 0.075}, {14, 0.075}, {15, 0.06}, {24, 0.06}, {25, 0.04}, {34, 0.04}, {35, 0.02}, {80, 0.02}};
  const struct {
    int key;
    double pitch, yaw;  // per frame, in units of the pitch rate and of a degree
  } keys[] = {{KEY_UP, -1, 0}, {KEY_DOWN, 1, 0}, {KEY_LEFT, 0, -0.25}, {KEY_RIGHT, 0, 0.25}};
  const int frames = 20;
  auto fly = [&](int round, int k) {
    Round = round;
    LevelCamera(PlayerView, 0, 5000, 0);
    PlayerVec[0] = 0;
    PlayerVec[1] = 0;
    PlayerVec[2] = 100;
    ClearKeys();
    CGuideScreen flight;
    flight.Enter();
    if (k) Keys.Down[k] = 1;
    for (int f = 0; f < frames; f++) {
      PushPointer = 3;
      EXPECT_EQ(flight.Update(), ContentStay);
    }
    ClearKeys();
    return DirectionOf(PlayerVec);
  };
  for (const auto& row : rows) {
    Direction straight = fly(row.round, 0);
    EXPECT_EQ(Bonus, 1) << "no key, no forfeit";
    for (const auto& k : keys) {
      Direction turned = fly(row.round, k.key);
      double pitch = turned.pitch - straight.pitch, yaw = turned.yaw - straight.yaw;
      double wantPitch = k.pitch * row.pitchRate * frames, wantYaw = k.yaw * frames;
      EXPECT_NEAR(pitch, wantPitch, 0.01 * std::fabs(wantPitch) + 1e-4) << "city " << row.round << " key " << k.key;
      EXPECT_NEAR(yaw, wantYaw, 0.01 * std::fabs(wantYaw) + 1e-4) << "city " << row.round << " key " << k.key;
      EXPECT_EQ(Bonus, 0) << "city " << row.round << " key " << k.key;
    }
  }
}

// Gravity takes 0.01 a frame from the vertical speed and nothing else.
TEST_F(Steering, GravityPullsDownByAHundredthAFrame) {
  LevelCamera(PlayerView, 0, 5000, 0);
  PlayerVec[0] = 0.6f;
  PlayerVec[1] = 0.5f;
  PlayerVec[2] = 0.8f;
  CGuideScreen flight;
  for (int f = 1; f <= 150; f++) {
    PushPointer = 3;
    ASSERT_EQ(flight.Update(), ContentStay);
    if (f % 50 == 0) {
      EXPECT_NEAR(PlayerVec[1], 0.5 - 0.01 * f, 1e-5) << f;
      EXPECT_NEAR(std::hypot(PlayerVec[0], PlayerVec[2]), 1.0, 1e-5) << f;
    }
  }
}

// The missile leaves along the launcher's line of sight at 8 x power.
TEST_F(Steering, LaunchVelocityIsTheViewTimesPowerTimesEight) {
  const struct {
    int key1, frames1, key2, frames2, charge;
    float power;  // 0.015 a frame, summed in single precision
  } cases[] = {
      {0, 0, 0, 0, 1, 0.015f},
      {KEY_DOWN, 60, KEY_LEFT, 100, 20, 0.299999952f},
      {KEY_UP, 12, KEY_RIGHT, 300, 45, 0.674999595f},
      {KEY_DOWN, 200, 0, 0, 66, 0.989999294f},
      {KEY_DOWN, 30, KEY_RIGHT, 10, 80, 1.00499928f},  // held past full power: fires by itself after 67
  };
  for (const auto& c : cases) {
    LevelCamera(LaunchView, 10, 5, 20);
    ClearKeys();
    CLaunchScreen aim;
    for (auto [k, n] : {std::pair{c.key1, c.frames1}, std::pair{c.key2, c.frames2}}) {
      if (!k) continue;
      Keys.Down[k] = 1;
      for (int f = 0; f < n; f++) aim.Update();
      Keys.Down[k] = 0;
    }
    Keys.Down[KEY_SPACE] = 1;
    int action = ContentStay, charged = 0;
    while (action == ContentStay && charged < c.charge) {
      PushPointer = 3;
      action = aim.Update();
      charged++;
    }
    Keys.Down[KEY_SPACE] = 0;
    PushPointer = 3;
    if (action == ContentStay) action = aim.Update();
    ASSERT_EQ(action, ContentReplace) << c.charge;
    const float power = c.power;
    EXPECT_EQ(aim.Power, power) << c.charge;
    EXPECT_EQ(memcmp(PlayerView, LaunchView, sizeof PlayerView), 0);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(PlayerVec[i], LaunchView[8 + i] * 8.0 * power, 1e-5) << c.charge;
    EXPECT_NEAR(std::sqrt(PlayerVec[0] * PlayerVec[0] + PlayerVec[1] * PlayerVec[1] + PlayerVec[2] * PlayerVec[2]),
                8.0 * power, 1e-4) << "the launcher's axes are unit length";
    delete ContentStack[3];
    ContentStack[3] = nullptr;
  }
}

// ---- sounds and the title's keys ----

TEST_F(SoundedGameTest, EachGameEventPlaysItsOwnFile) {
  SeedRandom(5);
  StartTitle();
  EXPECT_EQ(PlayedEvents(), std::vector<int>{SoundStart}) << "the title becomes active";
  Active<CAttractScreen>()->FrameCount = 869;
  Frame();
  EXPECT_EQ(PlayedEvents(), (std::vector<int>{SoundStart, SoundBounce})) << "the cycle's 870th frame";
  Active<CAttractScreen>()->FrameCount = 3790;
  Frame();
  EXPECT_EQ(PlayedEvents().back(), SoundStart) << "the cycle starts again";

  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  EXPECT_EQ(PlayedEvents().back(), SoundBonus) << "a new city";
  Frames(100);  // the banner, then the fly-over starts
  Press(KEY_SPACE);
  Frame();  // skipped; the launcher starts disarmed
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGuideScreen>(), nullptr);
  EXPECT_EQ(PlayedEvents().back(), SoundPulse) << "the launch";
  for (int f = 0; f < 500 && !Active<CLaunchScreen>(); f++) Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the weak shot came down";
  EXPECT_EQ(PlayedEvents().back(), SoundShot) << "the ground";
  EXPECT_EQ(PlayedEvents().size(), Played.size()) << "every sample played is one of the five";
}

// Space and K on the title stop whatever is playing; Space also clears the
// bonus, so "Great shot!!" cannot show on the first city of a new game.
TEST_F(SoundedGameTest, TitleKeysHaltTheSoundAndSpaceClearsTheBonus) {
  for (int k : {KEY_SPACE, KEY_K}) {
    StartTitle();
    Bonus = 1;
    Stopped.clear();
    Press(k);
    Frame();
    Release(k);
    ASSERT_EQ(Stopped.size(), 5u) << "key " << k;
    for (int i = 0; i < 5; i++) EXPECT_EQ(Stopped[i], ::Sounds[4 - i]);
    if (k == KEY_SPACE) {
      EXPECT_EQ(Bonus, 0);
      Frames(30);
      EXPECT_EQ(Active<CGameScreen>()->FrameCount, 30);
      EXPECT_EQ(Bonus, 0) << "City 1 shows no \"Great shot!!\"";
    }
    ClearContentStack();
  }
}

}  // namespace
