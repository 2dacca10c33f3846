// The fixed-rate loop: 50 iterations a second paced against a 200 Hz tick.
// Every iteration updates the active content; drawing is skipped when the
// loop runs late. TimeVar and Quit are the only data the library's threads
// touch, and both are atomic.
#pragma once
#include <atomic>

#include "core/frame_counter.h"
#include "core/keys.h"

extern std::atomic<int> TimeVar;  // 200 Hz ticks not yet consumed by pacing
extern std::atomic<int> Quit;     // set by the close button, a quit signal, or when no mode can be set

// The loop's own state between iterations: the previous samples of the keys
// it acts on when newly pressed, and whether pacing lets the next one draw.
struct LoopState {
  KeyEdges Escape;        // seen after each update
  KeyEdges DisplayKeys;   // F2, Enter, F3 and F11, seen after each drawing
  bool DisplayKeysLatched;  // since a mode change, until the display keys are up on the keyboard
  bool UpAfterChange;       // the display keys were up just after the mode change
  bool DrawNextFrame;       // false when pacing decided to skip the next drawing
};
extern LoopState Loop;

void TimerFunc();  // the tick: one increment
void QuitFunc();   // the close button; safe in a signal handler too
void StartTick();  // the library's timer calls TimerFunc 200 times a second from now on
// After a pause: the library's threads let go and the tick back, TimeVar
// counting from zero. Nothing when they were not parked.
void WakeLibraryThreads();

// Forgets the previous key samples (all keys count as up) and lets the next
// iteration draw: the state the loop starts in.
void ResetKeySamples();

// Steps 1 to 4 of an iteration: Update, Escape, the stack change.
void UpdateStep();
// Step 6: clear and lock in the order the display wants, Draw, release,
// screenshot while F1/F12 is held, show the page.
void DrawStep();
// Steps 7 and 8: Enter and F2, then F3 and F11 (the window's size and the
// desktop full screen), each acting when newly pressed.
void DisplayKeyStep();
// Step 9: sleep out the rest of the 20 ms slot or, when late, drop the backlog
// and decide whether the next drawing is skipped.
void PaceFrame();

// How pacing sleeps: the library's rest() in the game; tests count instead.
struct PacingCalls {
  void (*Sleep)(unsigned int milliseconds);
};
extern PacingCalls Pacing;
extern const PacingCalls LibraryPacing;  // what Pacing starts as

// One whole iteration (the keys and pads read first, the pause's keys after
// the stack change); false when the stack emptied and the loop must end.
// While paused, Update is skipped, GlobalTimer stands still and the frozen
// frame is drawn only when it changes. The game, the tests and the tools all
// run this.
bool RunIteration();
// Iterations until the stack empties or Quit is set; afterEach, when given,
// runs after every iteration that goes on.
void RunMainLoop(void (*afterEach)() = nullptr);
