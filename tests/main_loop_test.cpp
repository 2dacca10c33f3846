// Pacing against the tick and the frame-skip rule.
#include <gtest/gtest.h>

#include <vector>

#include "core/frame_counter.h"
#include "program/main_loop.h"

namespace {

// What FakeSleep was asked to sleep, in order, so a test sees both the length and the number of
// calls.
std::vector<unsigned int> Sleeps;
int TicksDuringSleep;

// Stands in for the real sleep: no time passes, and the ticks a timer would have added meanwhile
// go onto TimeVar at once.
void FakeSleep(unsigned int ms) {
  Sleeps.push_back(ms);
  TimeVar += TicksDuringSleep;
}

class PacingTest : public testing::Test {
 protected:
  void SetUp() override {
    Sleeps.clear();
    TicksDuringSleep = 0;
    Pacing.Sleep = FakeSleep;
    GlobalTimer = 0;
    Loop.DrawNextFrame = true;
  }
};

// A frame is four ticks of 5 ms. With 3 ticks counted the sleep is (4 - 3) * 5 = 5 ms; one more
// tick arrives, and 3 + 1 - 4 leaves 0.
TEST_F(PacingTest, OnTimeSleepsOutTheSlotAndConsumesOneFrame) {
  struct Case {
    int ticks, duringSleep;
    unsigned int sleep;
    int after;
  } cases[] = {
      {0, 4, 20, 0},   // an idle loop: the sleep brings the four ticks
      {3, 1, 5, 0},
      {4, 0, 0, 0},    // exactly on time: no sleep at all
      {0, 2, 20, -2},  // fewer ticks than a frame: below zero, late next time
  };
  for (const Case& c : cases) {
    Sleeps.clear();
    TimeVar = c.ticks;
    TicksDuringSleep = c.duringSleep;
    // Cleared first, so that a true afterwards can only come from PaceFrame.
    Loop.DrawNextFrame = false;
    PaceFrame();
    // Sleep is called even at 4 ticks, with 0 ms.
    ASSERT_EQ(Sleeps.size(), 1u) << c.ticks;
    EXPECT_EQ(Sleeps[0], c.sleep) << c.ticks;
    EXPECT_EQ(TimeVar.load(), c.after) << c.ticks;
    EXPECT_TRUE(Loop.DrawNextFrame) << c.ticks;
  }
}

// More than four ticks, or fewer than none, counts as late. Drawing then follows the bit worth 16
// in GlobalTimer: 16 to 31 draw, 32 to 47 do not, 48 draws again.
TEST_F(PacingTest, LateDropsTheBacklogAndSkipsByBitFour) {
  struct Case {
    int ticks;
    unsigned int timer;
    bool draw;
  } cases[] = {
      {5, 0, false}, {5, 15, false}, {5, 16, true}, {5, 31, true}, {5, 32, false},
      {-1, 0, false}, {-1, 16, true}, {100, 48, true}, {100, 64, false},
  };
  for (const Case& c : cases) {
    Sleeps.clear();
    TimeVar = c.ticks;
    GlobalTimer = c.timer;
    PaceFrame();
    EXPECT_TRUE(Sleeps.empty()) << c.ticks << " " << c.timer;
    EXPECT_EQ(TimeVar.load(), 0) << c.ticks << " " << c.timer;
    EXPECT_EQ(Loop.DrawNextFrame, c.draw) << c.ticks << " " << c.timer;
  }
}

TEST(Callbacks, TickAndCloseButton) {
  TimeVar = 7;
  TimerFunc();
  EXPECT_EQ(TimeVar.load(), 8);
  Quit = 0;
  QuitFunc();
  EXPECT_EQ(Quit.load(), 1);
  // Quit is global, so it is put back for whatever test runs next.
  Quit = 0;
}

}  // namespace
