// A paused game should leave the machine alone, but the library keeps two
// threads of its own busy: one wakes every millisecond to look for X events,
// the other 200 times a second for the game's tick. Parked, the tick is
// removed, the background thread is held, and the main loop reads the X
// events itself once per iteration. Outside the X11 system driver (tests)
// nothing is parked and all of this does nothing.
#pragma once

// Removes tick (installed with install_int_ex) and holds the background
// thread; no-op when already parked or not on X11.
void ParkLibraryThreads(void (*tick)());
// Lets the thread go. True when it had been parked: the caller then installs
// its tick again.
bool UnparkLibraryThreads();
void PumpLibraryInput();  // parked, with X events waiting: what the background thread would have read
