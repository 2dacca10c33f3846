// One iteration, in order: the keys, Update, Escape, the stack change,
// drawing (unless skipped), the display keys, pacing, the frame counter.
// Keys are read once per iteration, so holding a key never repeats it.
#include "program/main_loop.h"

#include <allegro.h>


#include "core/frame_counter.h"
#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/library_threads.h"
#include "platform/x_server.h"
#include "program/display.h"
#include "program/effects.h"
#include "program/input.h"
#include "program/pause.h"
#include "program/replay.h"
#include "render/screenshot.h"
#include "render/target.h"
#include "screens/content_stack.h"

std::atomic<int> TimeVar{0};
std::atomic<int> Quit{0};
// No key down before, no mode change to wait out, and the next frame drawn.
static const LoopState LoopAtStart = {{}, {}, false, false, true};
LoopState Loop = LoopAtStart;

void TimerFunc() { TimeVar.fetch_add(1); }


void QuitFunc() { Quit.store(1); }

void ResetKeySamples() { Loop = LoopAtStart; }

void UpdateStep() {
  PushPointer = ContentPointer + 1;
  const bool wasInGame = GameInProgress();
  const RandomState before = Randomness;
  const unsigned int timer = GlobalTimer;
  int action = ContentStay;
  const bool verdict = ReplayVerdictShown();  // an Escape there ends the verdict, and no more
  if (!ReplayBeforeUpdate(action, Pause.Paused)) action = ActiveContent()->Update();
  if (KeyPressed(Loop.Escape, KEY_ESC) && !verdict) {
    UnwindContentStack();
    action = ContentPop;
  }
  SeeKeys(Loop.Escape);
  ApplyContentAction(action);
  if (ReplayAfterUpdate(wasInGame, before, timer)) Loop.Escape.Was[KEY_ESC] = 1;  // the Escape that left a replay
  PresentGameEvents();
}

void DrawStep() {
  if (gfx_capabilities & GFX_HW_FILL) {
    ClearScreen();
    LockScreen();
  } else {
    LockScreen();
    ClearScreen();
  }
  if (!ReplayVerdictShown()) ActiveContent()->Draw();
  DrawPause();
  DrawReplayMarks();
  ReleaseScreen();
  if (KeyDown(KEY_F12) || KeyDown(KEY_F1)) {
    SaveScreenshot();
  } else {
    ScreenshotKeysUp();
  }
  DrawScreenshotNotice();  // after the shot was taken: never in it
  SwapBuffer();
}

void DisplayKeyStep() {
  KeyEdges& seen = Loop.DisplayKeys;
  if (Loop.DisplayKeysLatched) {
    // The key that changed the mode may still be held, whatever the key
    // array says now: it is not pressed again until it has been let go. One
    // let go while the mode changed was seen up just after; a press the key
    // buffer tells since then is a new one (a quick second tap, which the
    // array may not even show, or may show as the old key still down).
    if (!Loop.UpAfterChange && XServer.DisplayKeysHeld()) {
      for (int k : {KEY_F2, KEY_ENTER, KEY_F3, KEY_F11}) seen.Was[k] = 1;
      return;
    }
    if (Loop.UpAfterChange)
      for (int i = 0; i < Input.TapCount; i++)
        for (int k : {KEY_F2, KEY_ENTER, KEY_F3, KEY_F11})
          if (Input.Taps[i] == k) {
            seen.Was[k] = 0;
            Keys.Down[k] = 1;
          }
    Loop.DisplayKeysLatched = Loop.UpAfterChange = false;
  }
  const bool f2Pressed = KeyPressed(seen, KEY_F2), enterPressed = KeyPressed(seen, KEY_ENTER);
  const bool f3Pressed = KeyPressed(seen, KEY_F3), f11Pressed = KeyPressed(seen, KEY_F11);
  if (f2Pressed || enterPressed || f3Pressed || f11Pressed) {
    WakeLibraryThreads();  // a mode change needs the library's threads
    Loop.DisplayKeysLatched = true;
  }
  bool ok = HandleDisplayKeys(f2Pressed, enterPressed);
  // The sizes' keys only when the flags' keys did nothing this iteration.
  if (ok && !f2Pressed && !enterPressed) ok = HandleSizeKeys(f3Pressed, f11Pressed);
  // Whether the keys that changed the mode were let go while it changed:
  // looked at the moment it is done, before a key pressed anew can be down.
  if (Loop.DisplayKeysLatched && (f2Pressed || enterPressed || f3Pressed || f11Pressed))
    Loop.UpAfterChange = !XServer.DisplayKeysHeld();
  if (ok) ok = FollowWindowResize();
  if (ok) ok = FollowFullScreenGrant();
  if (ok) ok = TakeDisplayChoice();
  if (!ok) Quit.store(1);
  SeeKeys(seen);
}

static void LibraryRest(unsigned int ms) { rest(ms); }
const PacingCalls LibraryPacing = {LibraryRest};
PacingCalls Pacing = LibraryPacing;

void PaceFrame() {
  int t = TimeVar.load();
  if (t >= 0 && t <= 4) {
    Pacing.Sleep(static_cast<unsigned int>((4 - t) * 5));
    TimeVar.fetch_sub(4);  // ticks counted during the sleep are included
    Loop.DrawNextFrame = true;
  } else {
    // Late: drop the backlog without catching up, and draw only every other
    // stretch of 16 frames until the loop keeps time again.
    TimeVar.store(0);
    Loop.DrawNextFrame = (GlobalTimer & 16) != 0;
  }
}

bool RunIteration() {
  PumpLibraryInput();
  ReadInput();
  // The viewer's F, before a replay's keys (which may hold the player's F)
  // take the game's.
  const bool viewerFast = KeyDown(KEY_F);
  PauseStepBeforeUpdate();
  UpdateStep();
  if (ContentPointer < 0) return false;
  // A replay played fast: the updates of four frames, the last one drawn.
  for (int more = ReplayUpdatesPerFrame(viewerFast) - 1; more > 0 && ReplayPlaying() && !Pause.Paused; more--) {
    GlobalTimer++;
    UpdateStep();
    if (ContentPointer < 0) return false;
  }
  PauseStep();
  if (Loop.DrawNextFrame && (!Pause.Paused || PausedFrameWanted())) DrawStep();
  DisplayKeyStep();
  if (Pause.Paused) {
    // A paused picture stands still, pulse and flashing too, and the whole
    // process sleeps between the looks at the keys.
    ParkLibraryThreads(TimerFunc);
    Pacing.Sleep(20);
    Loop.DrawNextFrame = true;
    return true;
  }
  WakeLibraryThreads();
  PaceFrame();
  GlobalTimer++;
  return true;
}

void RunMainLoop(void (*afterEach)()) {
  while (Quit.load() == 0) {
    if (!RunIteration()) break;
    if (afterEach) afterEach();
  }
  WakeLibraryThreads();  // shut-down expects the library as it left it
}

void StartTick() { install_int_ex(TimerFunc, BPS_TO_TIMER(200)); }

void WakeLibraryThreads() {
  if (!UnparkLibraryThreads()) return;
  TimeVar.store(0);  // the tick again from zero
  StartTick();
}
