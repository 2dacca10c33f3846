// Uses the library's Unix internals (its background-thread manager and its X
// input handler), which its own headers declare; nothing else here does.
#include "platform/library_threads.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <poll.h>
#include <xalleg.h>

static bool Parked;  // main thread only

static bool OnX11() {
  return system_driver && system_driver->id == SYSTEM_XWINDOWS && _unix_bg_man && _unix_bg_man->multi_threaded;
}

void ParkLibraryThreads(void (*tick)()) {
  if (Parked || !OnX11()) return;
  remove_int(tick);
  _unix_bg_man->disable_interrupts();  // the thread waits at its next round of callbacks
  Parked = true;
}

bool UnparkLibraryThreads() {
  if (!Parked) return false;
  _unix_bg_man->enable_interrupts();
  Parked = false;
  return true;
}

// Whether X has something for the library: events Xlib has already read,
// or bytes waiting on the connection. Looked at without a round trip to the
// server, which is what the library's own handler would make every time.
static bool InputWaiting() {
  Display* display = _xwin.display;
  if (!display) return false;
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, 0) > 0;
}

void LibraryInputRound() {
  XLOCK();
  // A frame drawn meanwhile may still be in Xlib's buffer: send it (nothing
  // is written when there is nothing to send).
  if (_xwin.display) XFlush(_xwin.display);
  const bool waiting = InputWaiting();
  XUNLOCK();
  if (waiting) _xwin_handle_input();
}

void PumpLibraryInput() {
  if (Parked) LibraryInputRound();
}
