// Uses the library's Unix internals (its background-thread manager and its X
// input handler), which its own headers declare; nothing else here does.
#include "platform/library_threads.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include "platform/background_calls.h"
#include "platform/x_connection.h"

LibraryThreadsState LibraryThreads;

static bool OnX11() {
  return system_driver && system_driver->id == SYSTEM_XWINDOWS && _unix_bg_man && _unix_bg_man->multi_threaded;
}

void ParkLibraryThreads(void (*tick)()) {
  if (LibraryThreads.Parked || !OnX11()) return;
  remove_int(tick);
  // The thread waits at its next round of callbacks. Ours is held without
  // disabling interrupts, which would keep the library's crash handler from
  // closing down (a crash while paused in Enter's full screen would leave
  // the monitor's mode changed); the library's own can only be disabled.
  LibraryThreads.HeldOurs = _unix_bg_man == BackgroundCalls();
  if (LibraryThreads.HeldOurs)
    HoldBackgroundCalls();
  else
    _unix_bg_man->disable_interrupts();
  LibraryThreads.Parked = true;
}

bool UnparkLibraryThreads() {
  if (!LibraryThreads.Parked) return false;
  if (LibraryThreads.HeldOurs)
    ReleaseBackgroundCalls();
  else
    _unix_bg_man->enable_interrupts();
  LibraryThreads.Parked = false;
  return true;
}

void LibraryInputRound() {
  XLOCK();
  // A frame drawn meanwhile may still be in Xlib's buffer: send it (nothing
  // is written when there is nothing to send).
  if (_xwin.display) XFlush(_xwin.display);
  // Without the round trip the library's own handler makes every time.
  const bool waiting = XInputWaiting(_xwin.display);
  XUNLOCK();
  if (waiting) _xwin_handle_input();
}

void PumpLibraryInput() {
  if (LibraryThreads.Parked) LibraryInputRound();
}
