// "quarvex.cfg" beside "state.dat": what the player chose beyond the two
// display flags, the window's size (F3) and the desktop full screen (F11).
// Read and written with the library's own configuration functions. Without
// the file the game starts with the usual window, and the file is only made
// once something differs from that. Bad contents are reported and ignored,
// and the file is replaced whole, never left half written.
#pragma once
#include <string>

struct Settings {
  bool DesktopFullScreen;
  int WindowStep;  // 0 .. WindowSteps - 1
};
constexpr Settings UsualSettings = {false, 0};

// What the file says: UsualSettings when it is missing, and also, returning
// false with the reason in why, when it is there but cannot be used.
bool ReadSettings(const char* path, Settings& settings, std::string* why = nullptr);
// Writes them, through a private file moved into place; nothing when the
// file is missing and they are the usual ones. False, with why, on failure.
bool SaveSettings(const char* path, const Settings& settings, std::string* why = nullptr);
