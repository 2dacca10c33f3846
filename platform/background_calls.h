// The library calls its background functions on Unix (the X events'
// handler, a sound driver's mixing) from a thread of its own that wakes every
// millisecond to see whether its 10 ms have passed: a thousand wake-ups a
// second at every picture size, for a hundred rounds of work. This manager
// keeps the library's contract (each function about every 10 ms on a thread
// of its own, none running while interrupts are disabled, none after it is
// unregistered) and sleeps the whole 10 ms between rounds. Disabled, its
// thread waits without waking at all.
#pragma once

struct bg_manager;

// The manager, with the library's own methods: init, exit, register_func,
// unregister_func, enable_interrupts, disable_interrupts and
// interrupts_disabled. Its thread runs from init to exit.
bg_manager* BackgroundCalls();
// Set before init: unregister_func of a function never registered here
// removes standIn (registered by init) instead. The library unregisters the
// X handler it registered with its own manager, which this one never saw;
// the stand-in calling the same handler then goes with it, before the
// library closes its display.
void SetBackgroundStandIn(void (*standIn)(int threaded));
// The library closes down from here on (its exit handler runs next): the
// stand-in taken then is as expected. Taken at any other time, which would
// stop the window's input, it is reported once on stderr. Called at exit
// once the manager has taken over.
void ExpectLibraryClosing();
// The thread waits, as with interrupts disabled, until released as often
// as held; but interrupts_disabled() still says 0. The library's crash
// handler reads that to decide whether it may close down (and put back the
// monitor's mode): a game paused (holding the thread) is no reason not to.
void HoldBackgroundCalls();
void ReleaseBackgroundCalls();
// After allegro_init on X11: the library's thread stopped and this manager
// put in its place, the X events' handler carried over. Does nothing on
// another system driver, or when the manager's thread cannot start.
void TakeOverBackgroundCalls();
