// What the process does when its surroundings misbehave: closed standard
// descriptors, signals asking it to stop, and the X server going away.
// Each ends in the same place as the close button would, with the record
// and the display setting saved.
#pragma once

// Descriptors 0 to 2 open (on /dev/null where closed), so that nothing the
// program or the library opens later ends up as its stderr.
void OpenStandardDescriptors();

// A write to a closed pipe (stderr whose reader has gone) fails with EPIPE
// instead of killing the game.
void IgnoreBrokenPipes();

// TERM, INT, HUP and QUIT: held back only while the library initialises
// (its own handlers would tear it down half-built, and the threads it starts
// inherit the mask), then caught for good. The first calls quit, which must
// be safe in a signal handler (the main loop's QuitFunc: the game then ends
// after the current iteration, or goes straight to shut-down after a
// start-up step that was slow). A second one ends the program at once, with
// the signal's own default action, however stuck it is.
void HoldQuitSignals();
void CatchQuitSignals(void (*quit)());  // after allegro_init, which installs handlers of its own

// A lost X connection (the server died, or the client was killed) calls
// save and then ends the process at once with status 1 and a message,
// without touching the display again. Installed after the display exists.
void CatchDisplayLoss(void (*save)());
// The same way out for any fault of the display that the game cannot go on
// from: prints why, saves (once CatchDisplayLoss has been called) and ends
// the process with status 1. Safe on any thread.
[[noreturn]] void SaveAndLeave(const char* why);

// Why the library could not start, for the message: its own error text,
// or whether there is no display at all.
const char* WhyNoStart(const char* libraryError);
