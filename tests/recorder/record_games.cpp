// Records the replays the tests keep, by playing games through the real
// loop as a player at the keys would: every key pressed for whole frames,
// and each shot found first by trying it on copies of the city, as a
// player learns one by missing. The games' own recorder writes each
// replay; this copies it into the folder named by QUARVEX_RECORD_TO.
//   build/record_games   (run by tools/record_replays.sh)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/random.h"
#include "game/daily.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "program/replay.h"
#include "saves/replay_file.h"
#include "screens/attract_screen.h"
#include "screens/game_over_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/penalty_screen.h"
#include "tests/game_support.h"

namespace {

struct Plan {
  int Down, Left, Charge;
  Steering Steer;
};

class Recorder : public GameTest {
 protected:
  void Hold(int k, int n) {
    if (n <= 0) return;
    Press(k);
    Frames(n);
    Release(k);
  }
  void Begin(unsigned int seed) {
    SeedRandom(seed);
    StartTitle();
    Frames(40);
    Tap(KEY_SPACE);
  }
  void UntilAiming(bool skipFlyOver) {
    for (int i = 0; i < 2000 && !Active<CLevelIntroScreen>() && !Active<CLaunchScreen>(); i++) Frame();
    if (skipFlyOver && Active<CLevelIntroScreen>()) {
      Frames(30);
      Tap(KEY_SPACE);
    }
    for (int i = 0; i < 2000 && !Active<CLaunchScreen>(); i++) Frame();
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
    Frames(10);
  }
  // The first shot, over a grid a player might try, with the wanted ending.
  Plan Find(int wanted, bool steered) {
    for (int charge = 8; charge <= 45; charge++)
      for (int left = 0; left <= 40; left = left <= 0 ? 1 - left + 1 : -left)
        for (int down = 40; down <= 200; down += 5) {
          Plan p = {down, left, charge, {0, 0, 0}};
          if (!steered) {
            if (TryShot(down, left, charge).action == wanted) return p;
            continue;
          }
          const int keys[] = {KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN};
          for (int key : keys)
            for (int from = 10; from <= 30; from += 10) {
              p.Steer = {key, from, 3};
              if (TryShot(down, left, charge, p.Steer).action == wanted) return p;
            }
        }
    ADD_FAILURE() << "no shot ends as wanted";
    return {0, 0, 1, {0, 0, 0}};
  }
  // The shot for real: aim, charge, release, steer in flight, until it ends.
  void Shoot(const Plan& p) {
    Hold(p.Down >= 0 ? KEY_DOWN : KEY_UP, p.Down >= 0 ? p.Down : -p.Down);
    Hold(p.Left >= 0 ? KEY_LEFT : KEY_RIGHT, p.Left >= 0 ? p.Left : -p.Left);
    Hold(KEY_SPACE, p.Charge);
    if (Active<CLaunchScreen>()) Frame();  // the release fires
    ASSERT_NE(Active<CGuideScreen>(), nullptr);
    for (int f = 0; f < 20000 && Active<CGuideScreen>(); f++) {
      if (p.Steer.Key) (f >= p.Steer.From && f < p.Steer.From + p.Steer.Frames) ? Press(p.Steer.Key) : Release(p.Steer.Key);
      Frame();
    }
    if (p.Steer.Key) Release(p.Steer.Key);
  }
  // From city 1's aim: a great shot, then a steered hit in city 2; to city 3's aim.
  void GreatShotThenSteeredHit() {
    Shoot(Find(ContentPop, false));
    ASSERT_EQ(Round, 2);
    UntilAiming(true);
    Shoot(Find(ContentPop, true));
    ASSERT_EQ(Round, 3);
    UntilAiming(true);
  }
  // Short shots, each a little higher, until no missile is left.
  void IntoTheGroundUntilGameOver() {
    for (int shot = 0; shot < 40 && !Active<CGameOverScreen>(); shot++) {
      Shoot({10 * shot, 0, 4, {0, 0, 0}});
      Frames(15);
    }
    ASSERT_NE(Active<CGameOverScreen>(), nullptr);
  }
  void Keep(const char* name) {
    const char* folder = getenv("QUARVEX_RECORD_TO");
    ASSERT_TRUE(folder && folder[0]) << "QUARVEX_RECORD_TO names the folder the replays go to";
    ReplayData replay;
    std::string why;
    ASSERT_TRUE(LoadLastReplay(replay, &why)) << why;
    const std::vector<unsigned char> bytes = EncodeReplay(replay);
    const std::string path = std::string(folder) + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(fclose(f), 0);
    printf("%s: %zu bytes, %zu updates, city %d\n", path.c_str(), bytes.size(), replay.Timeline.size(),
           replay.CityReached);
  }
};

// Five cities: a great shot, a steered hit, the ground and a penalty before
// another great shot, one more, and then the ground until the game is over.
TEST_F(Recorder, FiveCities) {
  Begin(20261216);
  UntilAiming(false);  // the whole fly-over, once
  GreatShotThenSteeredHit();
  Shoot({0, 0, 3, {0, 0, 0}});  // a tap of Space: into the ground
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Frames(20);
  Shoot(Find(ContentReplaceWithTwo, false));
  ASSERT_NE(Active<CPenaltyScreen>(), nullptr);
  for (int i = 0; i < 100 && !Active<CLaunchScreen>(); i++) Frame();
  Frames(10);
  Shoot(Find(ContentPop, false));
  ASSERT_EQ(Round, 4);
  UntilAiming(true);
  Shoot(Find(ContentPop, false));
  ASSERT_EQ(Round, 5);
  UntilAiming(true);
  IntoTheGroundUntilGameOver();
  Keep("five-cities.qvr");
}

// With the assists on: a miss, its readout and path in the next aim, a hit
// after it, and Escape in city 2.
TEST_F(Recorder, AssistsThenEscape) {
  Teaching.Assists = true;
  Begin(4242);
  UntilAiming(true);
  const Plan hit = Find(ContentPop, false);
  Plan miss = hit;  // short of it: a little less charge, into the ground
  while (miss.Charge > 1 && TryShot(miss.Down, miss.Left, miss.Charge).action != ContentReplace) miss.Charge--;
  Shoot(miss);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Frames(60);
  Shoot(Find(ContentPop, false));  // from the aim the miss left
  ASSERT_EQ(Round, 2);
  UntilAiming(true);
  Frames(30);
  Tap(KEY_ESC);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  Keep("assists-then-escape.qvr");
}

// Today's cities of 2026-12-18, D on the title on that day: a great shot,
// a steered hit, then into the ground until the game is over.
TEST_F(Recorder, TodaysCities) {
  DailyClock.Now = [] { return static_cast<time_t>(1797595200); };  // 2026-12-18T12:00:00Z
  SeedRandom(77);  // whatever this copy's own sequence was: the day's is the same
  StartTitle();
  Frames(40);
  Tap(KEY_D);
  UntilAiming(true);
  GreatShotThenSteeredHit();
  IntoTheGroundUntilGameOver();
  Keep("todays-cities-2026-12-18.qvr");
}

}  // namespace
