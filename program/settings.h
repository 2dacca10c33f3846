// "quarvex.cfg" beside "state.dat": what the player chose beyond the two
// display flags, the window's size (F3) and the desktop full screen (F11).
// Read and written with the library's own configuration functions. Without
// the file everything starts as it always did, and the file is only made
// once something differs from that. Bad contents are reported and ignored,
// and the file is replaced whole, never left half written.
#pragma once
#include <string>

// Sets DesktopFullScreen and WindowStep from the file; false, with the
// reason in why, when it is there but cannot be used (the defaults then).
bool ReadSettings(const char* path, std::string* why = nullptr);
// Writes them, through a private file moved into place; nothing when the
// file is missing and they are the defaults. False, with why, on failure.
bool SaveSettings(const char* path, std::string* why = nullptr);
