// "quarvex.cfg" beside "state.dat": what the player chose beyond the two
// display flags, the window's size (F3) and the desktop full screen (F11),
// and in its own section the assists (A on the title) and the title's hint.
// Read with the library's own configuration parser; written as text through
// the game's safe writer. Without the file the game starts with the usual
// window, and the file is only made once something differs from that. The
// player's own text is theirs: a save changes only the values that changed
// and keeps every comment, section, unknown key, line ending and byte order
// mark; a file that could not be read or understood, or that the player made
// read-only, is never replaced.
#pragma once
#include <string>

#include "program/display_mode.h"

constexpr Settings UsualSettings = {false, 0, false, 0, 10, false, true, true};

// What the file says: UsualSettings when it is missing, and also, returning
// false with the reason in why, when it is there but cannot be used. A bad
// value of the options screen's own (volume, invert_pitch, rumble) is only
// that one setting lost: its usual value is used, and said in notes.
bool ReadSettings(const char* path, Settings& settings, std::string* why = nullptr, std::string* notes = nullptr);

// Saves settings when they differ from what the file says now (or from the
// usual ones, with no file): through a private file moved into place, over
// the target of a link, keeping the link. True when the file says settings
// afterwards; false, with why, when they were not saved.
bool SaveSettings(const char* path, const Settings& settings, std::string* why = nullptr);

// The text a save writes: text with the values set, everything else kept
// (exposed for the tests). The game's section is only written once it says
// something: a player who never used the assists gets a file as before.
std::string SettingsText(const std::string& text, const Settings& settings);
