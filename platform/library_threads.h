// A paused game should leave the machine alone, but two threads keep busy:
// the background thread (background_calls.h) wakes a hundred times a second
// to look for X events, the library's timer 200 times a second for the
// game's tick. Parked, the tick is removed, the background thread is held,
// and the main loop reads the X events itself once per iteration. Outside
// the X11 system driver (tests) nothing is parked and all of this does
// nothing.
#pragma once

// Removes tick (installed with install_int_ex) and holds the background
// thread; no-op when already parked or not on X11.
struct LibraryThreadsState {
  bool Parked;  // main thread only
  bool HeldOurs;  // parked by holding this game's background-calls manager
};
extern LibraryThreadsState LibraryThreads;

void ParkLibraryThreads(void (*tick)());
// Lets the thread go. True when it had been parked: the caller then installs
// its tick again.
bool UnparkLibraryThreads();
// What the library's X handler does, without its round trip to the server
// when nothing waits: Xlib's buffer sent, and the events read when there
// are any. On the background thread, or on the main thread while that
// thread is held.
void LibraryInputRound();
void PumpLibraryInput();  // parked, with X events waiting: what the background thread would have read
