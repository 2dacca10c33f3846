// What the process does when its surroundings misbehave: closed standard
// descriptors, signals asking it to stop, and the X server going away.
// Each ends in the same place as the close button would, with the record
// and the display setting saved.
#pragma once

// Descriptors 0 to 2 open (on /dev/null where closed), so that nothing the
// program or the library opens later ends up as its stderr.
void OpenStandardDescriptors();

// TERM, INT and HUP: held back while the library and the modules start
// (the library's own handlers would tear it down half-built), then caught
// for good: they set Quit, so the loop ends after the current iteration.
void HoldQuitSignals();
void CatchQuitSignals();

// A lost X connection (the server died, or the client was killed) calls
// save and then ends the process at once with status 1 and a message,
// without touching the display again. Installed after the display exists.
void CatchDisplayLoss(void (*save)());

// Why the library could not start, for the message: its own error text,
// or whether there is no display at all.
const char* WhyNoStart(const char* libraryError);
