// The fixed-rate loop: 50 iterations a second paced against a 200 Hz tick.
// Every iteration updates the active content; drawing is skipped when the
// loop runs late. TimeVar and Quit are the only data the library's threads
// touch, and both are atomic.
#pragma once
#include <atomic>

extern std::atomic<int> TimeVar;  // 200 Hz ticks not yet consumed by pacing
extern std::atomic<int> Quit;     // set by the close button or when no mode can be set
extern unsigned int GlobalTimer;  // frames since start-up; drives the pulse and the flashing
extern bool DrawNextFrame;        // false when pacing decided to skip the next drawing

void TimerFunc();  // the tick: one increment
void QuitFunc();   // the close button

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
extern void (*PaceSleep)(unsigned int milliseconds);
void LibraryRest(unsigned int milliseconds);

// One whole iteration (the pad read first, the comfort keys after the stack
// change); false when the stack emptied and the loop must end. While paused,
// Update is skipped, GlobalTimer stands still and the frozen frame is drawn
// only when it changes. The game, the tests and the tools all run this.
bool RunIteration();
// Iterations until the stack empties or Quit is set; afterEach, when given,
// runs after every iteration that goes on.
void RunMainLoop(void (*afterEach)() = nullptr);
