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
#include <mutex>
#include <string>

// The library's settings parser is one for the whole process, and the save
// after a lost display runs on whichever thread found it lost: one parse at
// a time, each taking Turn. A lock, not a value: nothing for a test to reset.
struct SettingsParserState {
  std::timed_mutex Turn;
};
extern SettingsParserState SettingsParser;


constexpr int WindowSteps = 7;  // 640 x 480 up to 2560 x 1920, as far as the desktop allows

// What the player asked for beyond the flags, kept in "quarvex.cfg". Only
// their keys (F3, F11, Enter leaving the desktop full screen) change the
// display's part; a desktop too small for the chosen window, or one that
// refuses full screen, changes only the mode actually set. The game's part
// is what the title's A chose, and how far its hint at the practice range
// has come; while the game runs both live in the screens' Teaching.
struct Settings {
  bool DesktopFullScreen;
  int WindowStep;    // 0 .. WindowSteps - 1
  bool Assists;
  int PracticeHint;  // 0 .. 2, as Teaching.Hint
  // The options screen's, as Choices; usual unless said.
  int Volume = 10;  // 0 .. 10
  bool InvertPitch = false;
  bool Rumble = true;
  bool Widescreen = true;  // a screen wider than 4:3 filled by the scene
  // A window the window manager resized or maximised: its size, taken again
  // at the next start where the desktop holds it; 0 x 0 for F3's steps.
  int WindowWidth = 0, WindowHeight = 0;
  bool WindowMaximised = false;  // that size was the window manager's maximised one
  // The first game's lessons (how to raise the nose, how to charge) were
  // learnt: a first launch was made.
  bool LessonsLearnt = false;
};

constexpr Settings UsualSettings = {false, 0, false, 0, 10, false, true, true};

// What the file says: UsualSettings when it is missing, and also, returning
// false with the reason in why, when it is there but cannot be used. A bad
// value of the options screen's own (volume, invert_pitch, rumble) is only
// that one setting lost: its usual value is used, and said in notes.
bool ReadSettings(const char* path, Settings& settings, std::string* why = nullptr, std::string* notes = nullptr);

// Saves settings when they differ from what the file says now (or from the
// usual ones, with no file): through a private file moved into place, over
// the target of a link, keeping the link. With base (what this copy read,
// or saved last), only what changed since base is written, onto the file
// as it is now, so that another copy's changes meanwhile stay; with none,
// every value. True when the file says so afterwards; false, with why,
// when nothing was saved.
bool SaveSettings(const char* path, const Settings& settings, std::string* why = nullptr,
                  const Settings* base = nullptr);

// The text a save writes: text with the values set, everything else kept
// (exposed for the tests). The game's section is only written once it says
// something: a player who never used the assists gets a file as before.
std::string SettingsText(const std::string& text, const Settings& settings);
