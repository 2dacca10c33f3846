// Uses the library's Unix internals (its background-thread manager and its X
// input handler), which its own headers declare; nothing else here does.
#include "app/library_idle.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include "app/main_loop.h"

static bool Parked;

static bool OnX11() {
  return system_driver && system_driver->id == SYSTEM_XWINDOWS && _unix_bg_man && _unix_bg_man->multi_threaded;
}

void ParkLibraryThreads() {
  if (Parked || !OnX11()) return;
  remove_int(TimerFunc);
  _unix_bg_man->disable_interrupts();  // the thread waits at its next round of callbacks
  Parked = true;
}

void UnparkLibraryThreads() {
  if (!Parked) return;
  _unix_bg_man->enable_interrupts();
  TimeVar.store(0);
  install_int_ex(TimerFunc, BPS_TO_TIMER(200));
  Parked = false;
}

bool LibraryThreadsParked() { return Parked; }

void PumpLibraryInput() {
  if (Parked) _xwin_handle_input();
}
