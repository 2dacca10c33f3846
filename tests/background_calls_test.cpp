// The background manager that stands in for the library's: its functions
// run on a thread of their own that takes no signals, never while
// interrupts are disabled, never after they are unregistered, and the
// library's unregistering of its own X handler takes the stand-in away.
// A thread's rounds cannot be stepped by hand: these cases wait for calls
// on a condition (with a bound so that a broken manager fails rather than
// hangs), and a disabled manager is watched for one bounded wait in which
// no call may come.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/background_calls.h"

namespace {

struct Calls {
  std::mutex Lock;
  std::condition_variable Called;
  int Count = 0;
  std::thread::id Thread;
  bool SignalsBlocked = true;
  std::atomic<bool> Inside{false};
  std::atomic<bool> Forbidden{false};  // set by a case while no call may come
  std::atomic<int> CallsWhenForbidden{0};

  // Waits until count calls in all have come; false after 10 s without.
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> hold(Lock);
    return Called.wait_for(hold, std::chrono::seconds(10), [&] { return Count >= count; });
  }
  int Seen() {
    std::lock_guard<std::mutex> hold(Lock);
    return Count;
  }
};

Calls First, StandIn;

void Record(Calls& calls) {
  calls.Inside = true;
  if (calls.Forbidden) calls.CallsWhenForbidden++;
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  {
    std::lock_guard<std::mutex> hold(calls.Lock);
    calls.Count++;
    calls.Thread = std::this_thread::get_id();
    calls.SignalsBlocked = calls.SignalsBlocked && sigismember(&mask, SIGTERM) && sigismember(&mask, SIGINT);
  }
  calls.Called.notify_all();
  calls.Inside = false;
}

void CallFirst(int) { Record(First); }
void CallStandIn(int) { Record(StandIn); }
void NeverRegistered(int) {}

class BackgroundCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (Calls* calls : {&First, &StandIn}) {
      calls->Count = 0;
      calls->SignalsBlocked = true;
      calls->Forbidden = false;
      calls->CallsWhenForbidden = 0;
    }
    SetBackgroundStandIn(nullptr);
  }
  void TearDown() override {
    Manager->exit();
    SetBackgroundStandIn(nullptr);
  }
  bg_manager* Manager = BackgroundCalls();
};

TEST_F(BackgroundCallsTest, AFunctionRunsOnAThreadOfItsOwnUntilUnregistered) {
  ASSERT_EQ(Manager->init(), 0);
  EXPECT_EQ(Manager->multi_threaded, 1);
  ASSERT_EQ(Manager->register_func(CallFirst), 0);
  ASSERT_TRUE(First.WaitFor(3)) << "three rounds within 10 s";
  EXPECT_NE(First.Thread, std::this_thread::get_id());
  EXPECT_TRUE(First.SignalsBlocked) << "signals are the main thread's";

  EXPECT_EQ(Manager->unregister_func(CallFirst), 0);
  EXPECT_FALSE(First.Inside) << "unregistering waits for a round in progress";
  EXPECT_EQ(Manager->unregister_func(CallFirst), -1) << "gone already";

  // Stopped and started again, it runs what is registered anew.
  Manager->exit();
  ASSERT_EQ(Manager->init(), 0);
  ASSERT_EQ(Manager->register_func(CallFirst), 0);
  const int before = First.Seen();
  EXPECT_TRUE(First.WaitFor(before + 2));
}

TEST_F(BackgroundCallsTest, NothingRunsWhileInterruptsAreDisabled) {
  ASSERT_EQ(Manager->init(), 0);
  ASSERT_EQ(Manager->register_func(CallFirst), 0);
  ASSERT_TRUE(First.WaitFor(1));

  // Disabled twice, enabled once: still disabled.
  Manager->disable_interrupts();
  EXPECT_FALSE(First.Inside) << "disabling waits for a round in progress";
  Manager->disable_interrupts();
  Manager->enable_interrupts();
  EXPECT_EQ(Manager->interrupts_disabled(), 1);
  First.Forbidden = true;
  {
    // Five rounds' time in which no call may come; a call ends the wait.
    std::unique_lock<std::mutex> hold(First.Lock);
    First.Called.wait_for(hold, std::chrono::milliseconds(50), [] { return First.CallsWhenForbidden > 0; });
  }
  First.Forbidden = false;
  EXPECT_EQ(First.CallsWhenForbidden.load(), 0);

  Manager->enable_interrupts();
  EXPECT_EQ(Manager->interrupts_disabled(), 0);
  Manager->enable_interrupts();  // one too many is not a debt for later
  EXPECT_EQ(Manager->interrupts_disabled(), 0);
  EXPECT_TRUE(First.WaitFor(First.Seen() + 2)) << "the rounds go on once enabled";
}

// The game's pause holds the thread without disabling interrupts: the
// library's crash handler, which reads interrupts_disabled(), may then still
// close down and put back the monitor's mode.
TEST_F(BackgroundCallsTest, HeldNothingRunsButInterruptsAreNotDisabled) {
  ASSERT_EQ(Manager->init(), 0);
  ASSERT_EQ(Manager->register_func(CallFirst), 0);
  ASSERT_TRUE(First.WaitFor(1));

  HoldBackgroundCalls();
  EXPECT_FALSE(First.Inside) << "holding waits for a round in progress";
  EXPECT_EQ(Manager->interrupts_disabled(), 0);
  Manager->disable_interrupts();
  Manager->enable_interrupts();  // the library's own pair inside the hold: still held
  First.Forbidden = true;
  {
    std::unique_lock<std::mutex> hold(First.Lock);
    First.Called.wait_for(hold, std::chrono::milliseconds(50), [] { return First.CallsWhenForbidden > 0; });
  }
  First.Forbidden = false;
  EXPECT_EQ(First.CallsWhenForbidden.load(), 0);

  ReleaseBackgroundCalls();
  ReleaseBackgroundCalls();  // one too many is not a debt for later
  EXPECT_TRUE(First.WaitFor(First.Seen() + 2)) << "the rounds go on once released";
}

TEST_F(BackgroundCallsTest, TheLibrarysOwnUnregisteringTakesTheStandIn) {
  SetBackgroundStandIn(CallStandIn);
  ASSERT_EQ(Manager->init(), 0);
  ASSERT_TRUE(StandIn.WaitFor(2)) << "init registers the stand-in";
  ASSERT_EQ(Manager->register_func(CallFirst), 0);

  ExpectLibraryClosing();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Manager->unregister_func(NeverRegistered), 0) << "the library's X handler: the stand-in goes";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "as expected while the library closes";
  EXPECT_FALSE(StandIn.Inside);
  EXPECT_EQ(Manager->unregister_func(NeverRegistered), -1) << "nothing left to take";
  const int before = First.Seen();
  EXPECT_TRUE(First.WaitFor(before + 2)) << "the other function still runs";

  // The slots are few and fixed: a full manager refuses.
  int registered = 0;
  while (Manager->register_func(NeverRegistered) == 0 && registered < 100) registered++;
  EXPECT_EQ(registered, 7) << "eight slots, one taken";
}

// Taken while the library is not closing, the stand-in stops the window's
// input: said once, however often it happens.
TEST_F(BackgroundCallsTest, AnUnexpectedUnregisteringIsReportedOnce) {
  for (int round = 0; round < 2; round++) {
    SetBackgroundStandIn(CallStandIn);
    ASSERT_EQ(Manager->init(), 0);
    ASSERT_TRUE(StandIn.WaitFor(StandIn.Seen() + 1));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Manager->unregister_func(NeverRegistered), 0);
    EXPECT_EQ(Manager->register_func(CallStandIn), 0);
    EXPECT_EQ(Manager->unregister_func(NeverRegistered), 0) << "taken again";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "quarvex: the library removed a background call this game never saw registered; the window's "
                    "input went with it\n")
        << "round " << round << ": once, not twice";
    Manager->exit();
  }
}

}  // namespace
