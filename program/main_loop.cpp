// One iteration, in order: Update, Escape, the stack change, drawing (unless
// skipped), the display keys, pacing, the frame counter. Keys are sampled once
// per iteration, so holding a key never repeats it.
#include "program/main_loop.h"

#include <allegro.h>

#include "program/pause.h"
#include "screens/content_stack.h"
#include "program/display.h"
#include "platform/gamepad.h"
#include "platform/x_server.h"
#include "platform/library_threads.h"
#include "program/screenshot.h"

std::atomic<int> TimeVar{0};
std::atomic<int> Quit{0};
unsigned int GlobalTimer = 0;
bool DrawNextFrame = true;

static bool EscWasDown;
static bool EnterWasDown;
static bool F2WasDown;
static bool F3WasDown;
static bool F11WasDown;
static bool DisplayKeysLatched;  // since a mode change, until the display keys are up on the keyboard

void TimerFunc() { TimeVar.fetch_add(1); }
void QuitFunc() { Quit.store(1); }

void ResetKeySamples() {
  EscWasDown = EnterWasDown = F2WasDown = F3WasDown = F11WasDown = false;
  DisplayKeysLatched = false;
  DrawNextFrame = true;
}

void UpdateStep() {
  PushPointer = ContentPointer + 1;
  int action = Paused ? ContentStay : ActiveContent()->Update();
  bool escDown = key[KEY_ESC] != 0;
  if (escDown && !EscWasDown) {
    UnwindContentStack();
    action = ContentPop;
  }
  EscWasDown = escDown;
  ApplyContentAction(action);
}

void DrawStep() {
  if (gfx_capabilities & GFX_HW_FILL) {
    ClearScreen();
    LockScreen();
  } else {
    LockScreen();
    ClearScreen();
  }
  ActiveContent()->Draw();
  DrawComforts();
  ReleaseScreen();
  if (key[KEY_F12] || key[KEY_F1]) {
    SaveScreenshot();
  } else {
    ScreenshotKeysUp();
  }
  SwapBuffer();
}

void DisplayKeyStep() {
  bool f2Down = key[KEY_F2] != 0;
  bool enterDown = key[KEY_ENTER] != 0;
  bool f3Down = key[KEY_F3] != 0;
  bool f11Down = key[KEY_F11] != 0;
  if (DisplayKeysLatched) {
    // The key that changed the mode may still be held, whatever the key
    // array says now: it is not pressed again until it has been let go.
    if (DisplayKeysHeldCall()) {
      F2WasDown = EnterWasDown = F3WasDown = F11WasDown = true;
      return;
    }
    DisplayKeysLatched = false;
  }
  bool f2Pressed = f2Down && !F2WasDown, enterPressed = enterDown && !EnterWasDown;
  bool f3Pressed = f3Down && !F3WasDown, f11Pressed = f11Down && !F11WasDown;
  if (f2Pressed || enterPressed || f3Pressed || f11Pressed) {
    UnparkLibraryThreads();  // a mode change needs the library's threads
    DisplayKeysLatched = true;
  }
  bool ok = HandleDisplayKeys(f2Pressed, enterPressed);
  // The sizes' keys only when the flags' keys did nothing this iteration.
  if (ok && !f2Pressed && !enterPressed) ok = HandleSizeKeys(f3Pressed, f11Pressed);
  if (!ok) Quit.store(1);
  F2WasDown = f2Down;
  EnterWasDown = enterDown;
  F3WasDown = f3Down;
  F11WasDown = f11Down;
}

void LibraryRest(unsigned int ms) { rest(ms); }
void (*PaceSleep)(unsigned int milliseconds) = LibraryRest;

void PaceFrame() {
  int t = TimeVar.load();
  if (t >= 0 && t <= 4) {
    PaceSleep(static_cast<unsigned int>((4 - t) * 5));
    TimeVar.fetch_sub(4);  // ticks counted during the sleep are included
    DrawNextFrame = true;
  } else {
    // Late: drop the backlog without catching up, and draw only every other
    // stretch of 16 frames until the loop keeps time again.
    TimeVar.store(0);
    DrawNextFrame = (GlobalTimer & 16) != 0;
  }
}

bool RunIteration() {
  PumpLibraryInput();
  PollGamepad();
  UpdateStep();
  if (ContentPointer < 0) return false;
  ComfortStep();
  if (DrawNextFrame && (!Paused || PausedFrameWanted())) DrawStep();
  DisplayKeyStep();
  if (Paused) {
    // A paused picture stands still, pulse and flashing too, and the whole
    // process sleeps between the looks at the keys.
    ParkLibraryThreads();
    PaceSleep(20);
    DrawNextFrame = true;
    return true;
  }
  UnparkLibraryThreads();
  PaceFrame();
  GlobalTimer++;
  return true;
}

void RunMainLoop(void (*afterEach)()) {
  while (Quit.load() == 0) {
    if (!RunIteration()) break;
    if (afterEach) afterEach();
  }
  UnparkLibraryThreads();  // shut-down expects the library as it left it
}
