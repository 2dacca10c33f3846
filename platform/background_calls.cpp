// Uses the library's Unix internals (its background-thread manager, the
// structure its X and sound drivers register with), which its own headers
// declare. The calls, Stopping and every change of Disabled are made under
// Background.Lock; Thread and Running belong to whoever starts and stops
// the manager (the main thread); Disabled and Runner are read without the
// lock. The functions are called with the lock held, as the library's own
// manager does, so disabling waits for a round in progress.
#include "platform/background_calls.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/library_threads.h"

namespace {

constexpr int MaxBackgroundCalls = 8;  // the library registers two at most: X events and a sound driver
constexpr std::chrono::milliseconds Round(10);

struct BackgroundState {
  std::mutex Lock;
  std::condition_variable Wake;  // stopping, or interrupts enabled again
  std::thread Thread;
  std::atomic<std::thread::id> Runner{};  // the thread's own id, as it reads it itself
  bg_func Calls[MaxBackgroundCalls];
  std::atomic<int> Disabled{0};  // written under Lock; read without it, as the library reads its own
  bool Running = false;
  bool Stopping = false;
  bg_func StandIn = nullptr;
  bool Closing = false;   // the library is closing down: its own unregistering is due
  bool Reported = false;  // an unexpected one was reported
  bool ClosingHooked = false;  // ExpectLibraryClosing runs at exit
  int Held = 0;  // HoldBackgroundCalls: waits like Disabled, but the library is not told
};

BackgroundState Background;

bool OnOurThread() { return std::this_thread::get_id() == Background.Runner.load(); }

// A lock, except on the manager's own thread, which holds it already while
// it calls the functions (one of them may unregister itself).
std::unique_lock<std::mutex> Hold() {
  return OnOurThread() ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(Background.Lock);
}

void RunRounds() {
  Background.Runner.store(std::this_thread::get_id());
  std::unique_lock<std::mutex> hold(Background.Lock);
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    next += Round;
    Background.Wake.wait_until(hold, next, [] { return Background.Stopping; });
    Background.Wake.wait(hold, [] {
      return (Background.Disabled.load() == 0 && Background.Held == 0) || Background.Stopping;
    });
    if (Background.Stopping) return;
    for (bg_func call : Background.Calls)
      if (call) call(1);
    // After a long wait (disabled, or the machine busy) the rounds go on
    // from now, without a burst to catch up, as the library's own do.
    const auto now = std::chrono::steady_clock::now();
    if (next + Round < now) next = now;
  }
}

int Init() {
  if (Background.Running) return 0;
  {
    std::lock_guard<std::mutex> hold(Background.Lock);
    for (bg_func& call : Background.Calls) call = nullptr;
    Background.Calls[0] = Background.StandIn;
    Background.Disabled.store(0);
    Background.Held = 0;
    Background.Stopping = false;
  }
  // Signals are for the main thread: this one never takes them, as the
  // library's own thread does not.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  try {
    Background.Thread = std::thread(RunRounds);
    Background.Running = true;
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return Background.Running ? 0 : -1;
}

void Exit() {
  if (!Background.Running) return;
  {
    std::unique_lock<std::mutex> hold = Hold();
    Background.Stopping = true;
  }
  Background.Wake.notify_all();
  // Called from one of the functions (the process going down from the
  // thread itself), the thread cannot wait for itself: it ends on its own.
  if (OnOurThread())
    Background.Thread.detach();
  else
    Background.Thread.join();
  Background.Runner.store(std::thread::id());
  Background.Running = false;
}

int RegisterCall(bg_func call) {
  std::unique_lock<std::mutex> hold = Hold();
  for (bg_func& slot : Background.Calls) {
    if (!slot) {
      slot = call;
      return 0;
    }
  }
  return -1;
}

int UnregisterCall(bg_func call) {
  std::unique_lock<std::mutex> hold = Hold();
  for (bg_func* which : {&call, &Background.StandIn}) {
    if (!*which) continue;
    for (bg_func& slot : Background.Calls) {
      if (slot == *which) {
        slot = nullptr;
        // Only the library's closing should take the stand-in; taken at any
        // other time, the window's input stops, which the player must be
        // able to find out about.
        if (which == &Background.StandIn && !Background.Closing && !Background.Reported) {
          Background.Reported = true;
          fprintf(stderr, "quarvex: the library removed a background call this game never saw registered; "
                          "the window's input went with it\n");
        }
        return 0;
      }
    }
  }
  return -1;
}

void EnableInterrupts() {
  std::unique_lock<std::mutex> hold = Hold();
  if (Background.Disabled.load() > 0 && Background.Disabled.fetch_sub(1) == 1) Background.Wake.notify_all();
}

void DisableInterrupts() {
  std::unique_lock<std::mutex> hold = Hold();
  Background.Disabled.fetch_add(1);
}

int InterruptsDisabled() { return Background.Disabled.load(); }

bg_manager Manager = {1, Init, Exit, RegisterCall, UnregisterCall, EnableInterrupts, DisableInterrupts,
                      InterruptsDisabled};

void HandleXEvents(int) { LibraryInputRound(); }

}  // namespace

bg_manager* BackgroundCalls() { return &Manager; }

void SetBackgroundStandIn(void (*standIn)(int threaded)) {
  std::unique_lock<std::mutex> hold = Hold();
  Background.StandIn = standIn;
  Background.Closing = Background.Reported = false;
}

void HoldBackgroundCalls() {
  std::unique_lock<std::mutex> hold = Hold();
  Background.Held++;
}

void ReleaseBackgroundCalls() {
  std::unique_lock<std::mutex> hold = Hold();
  if (Background.Held > 0 && --Background.Held == 0) Background.Wake.notify_all();
}

void ExpectLibraryClosing() {
  std::unique_lock<std::mutex> hold = Hold();
  Background.Closing = true;
}

void TakeOverBackgroundCalls() {
  if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_unix_bg_man || _unix_bg_man == &Manager ||
      !_unix_bg_man->multi_threaded)
    return;
  SetBackgroundStandIn(HandleXEvents);
  if (Init() != 0) return;  // the library's thread goes on
  _unix_bg_man->exit();     // its thread stops, with the X handler it called
  _unix_bg_man = &Manager;
  // The library closes down from an exit handler of its own, registered when
  // it started: one registered now runs just before it, on every way out.
  if (!Background.ClosingHooked) {
    Background.ClosingHooked = true;
    atexit(ExpectLibraryClosing);
  }
}
