// The file is read into memory first (a regular file of a sensible size),
// so a FIFO or a folder under its name never hangs or confuses the
// library's parser, and parsed with set_config_data once a byte order mark
// and carriage returns are set aside. Saving edits that same text.
#include "program/settings.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/config_text.h"
#include "platform/file_read.h"
#include "platform/file_write.h"

// Turns the text of the settings file into a Settings value and back. Reading and saving both pass
// the file's bytes through ParseSettings, so a file refused at start-up is refused when saving
// too, and is then left untouched. Nothing is remembered between calls: each save reads the file
// anew, compares, and only then edits.
static const char* const Section = "display";
static const char* const DesktopKey = "desktop_full_screen";
static const char* const WindowKey = "window_step";
static const char* const GameSection = "game";
static const char* const AssistsKey = "assists";
static const char* const HintKey = "practice_hint";
static const size_t MaxSettingsBytes = 64 * 1024;

// A whole decimal number from lowest to highest, or false.
static bool WholeNumber(const char* text, int lowest, int highest, int& value) {
  // Without this an empty value would pass as 0: strtol reads no digits, returns 0 and leaves end
  // on the terminator.
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would refuse a
  // good number. "2x" is refused because end stops at the x.
  errno = 0;
  long v = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lowest || v > highest) return false;
  value = static_cast<int>(v);
  return true;
}

// What the text of the file at path says; false, with why, when it is not
// text this game understands.
static bool ParseSettings(const char* path, const std::vector<unsigned char>& bytes, Settings& settings,
                          std::string* why) {
  settings = UsualSettings;
  std::vector<std::string> lines = ConfigLines(std::string(bytes.begin(), bytes.end()));
  std::string plain;
  for (const std::string& line : lines) {
    if (!ConfigurationLine(line)) {
      Say(why, std::string(path) + " holds text this game does not know (\"" + line.substr(0, 40) + "\")");
      return false;
    }
    plain += line + "\n";
  }
  // The library's own configuration is set aside, so these lookups see only this text until the
  // pop.
  push_config_state();
  set_config_data(plain.c_str(), static_cast<int>(plain.size()));
  const char* desktop = get_config_string(Section, DesktopKey, nullptr);
  const char* window = get_config_string(Section, WindowKey, nullptr);
  const char* assists = get_config_string(GameSection, AssistsKey, nullptr);
  const char* hint = get_config_string(GameSection, HintKey, nullptr);
  int desktopValue = 0, windowValue = 0, assistsValue = 0, hintValue = 0;
  // An absent key is accepted and leaves its value at 0; one present but out of range, such as a
  // practice_hint of 3, refuses the whole file.
  bool ok = (!desktop || WholeNumber(desktop, 0, 1, desktopValue)) &&
            (!window || WholeNumber(window, 0, WindowSteps - 1, windowValue)) &&
            (!assists || WholeNumber(assists, 0, 1, assistsValue)) && (!hint || WholeNumber(hint, 0, 2, hintValue));
  auto shown = [](const char* key, const char* value) { return std::string(key) + " = " + (value ? value : "(none)"); };
  // Built before the pop, since the strings looked up belong to the configuration that the pop
  // discards.
  std::string all = shown(DesktopKey, desktop) + ", " + shown(WindowKey, window) + ", " + shown(AssistsKey, assists) +
                    ", " + shown(HintKey, hint);
  pop_config_state();
  if (!ok) {
    Say(why, std::string(path) + " holds settings this game does not know (" + all + ")");
    return false;
  }
  settings = {desktopValue != 0, windowValue, assistsValue != 0, hintValue};
  return true;
}

bool ReadSettings(const char* path, Settings& settings, std::string* why) {
  settings = UsualSettings;
  std::vector<unsigned char> bytes;
  switch (ReadRegularFileOrSay(path, MaxSettingsBytes, false, bytes, why)) {
    case FileMissing:
      return true;
    case FileRead:
      return ParseSettings(path, bytes, settings, why);
    default:
      return false;
  }
}

std::string SettingsText(const std::string& text, const Settings& settings) {
  std::string edited = SetConfigValues(text, Section, {{DesktopKey, settings.DesktopFullScreen ? "1" : "0"},
                                                       {WindowKey, std::to_string(settings.WindowStep)}});
  // The game section is written only when one of its values is unusual or the text already has it.
  // In the second case even usual values must go in, or an old "assists = 1" would outlive being
  // switched off.
  bool gameSection = settings.Assists != UsualSettings.Assists || settings.PracticeHint != UsualSettings.PracticeHint;
  for (const std::string& line : ConfigLines(text)) {
    size_t first = line.find_first_not_of(" \t");
    gameSection = gameSection || (first != std::string::npos && line.compare(first, 6, "[game]") == 0);
  }
  if (!gameSection) return edited;
  return SetConfigValues(edited, GameSection,
                         {{AssistsKey, settings.Assists ? "1" : "0"}, {HintKey, std::to_string(settings.PracticeHint)}});
}

// A field added to Settings must be compared here too, or SaveSettings would take a change in it
// for none and report success without writing.
static bool SameSettings(const Settings& a, const Settings& b) {
  return a.DesktopFullScreen == b.DesktopFullScreen && a.WindowStep == b.WindowStep && a.Assists == b.Assists &&
         a.PracticeHint == b.PracticeHint;
}

bool SaveSettings(const char* path, const Settings& settings, std::string* why) {
  std::string file = FileBehind(path, why);
  if (file.empty()) return false;
  // What the file says now, read once and understood exactly as at start-up.
  std::vector<unsigned char> bytes;
  std::string problem;
  const ReadFileStatus status = ReadRegularFileOrSay(file.c_str(), MaxSettingsBytes, false, bytes, &problem);
  const bool exists = status != FileMissing;
  Settings onDisk = UsualSettings;
  // A missing file counts as understood and holding the usual settings, so saving those creates no
  // file.
  const bool understood =
      status == FileMissing || (status == FileRead && ParseSettings(file.c_str(), bytes, onDisk, &problem));
  if (!understood) {
    if (SameSettings(settings, UsualSettings)) return true;  // nothing the player chose is lost
    Say(why, problem + "; it is left as it is");
    return false;
  }
  if (SameSettings(settings, onDisk)) return true;
  struct stat st;
  // A rename asks leave of the folder, not of the file, so a read-only file would be replaced
  // without this check. The owner's write bit is tested as well because access lets root through
  // whatever the mode.
  if (exists && (stat(file.c_str(), &st) != 0 || access(file.c_str(), W_OK) != 0 || (st.st_mode & S_IWUSR) == 0)) {
    Say(why, file + " is read-only; it is left as it is");
    return false;
  }
  std::string text = SettingsText(std::string(bytes.begin(), bytes.end()), settings);
  // The same limit as for reading: a larger file could not be read back.
  if (text.size() > MaxSettingsBytes) {
    Say(why, file + " would grow too large; it is left as it is");
    return false;
  }
  std::string temp;
  // The mask drops the file type and keeps the permissions: 0100644 gives 0644. Here st is filled
  // only when the file exists.
  unsigned int mode = exists ? (st.st_mode & 07777) : 0666;
  if (!WriteTempBeside(file, "settings", text.data(), text.size(), mode, false, temp)) {
    Say(why, "cannot write beside " + file + ": " + strerror(errno));
    return false;
  }
  // The rename swaps the whole file in one step, so a failure before it leaves the old settings
  // intact. The reason is put into words before unlink, which may change errno.
  if (rename(temp.c_str(), file.c_str()) != 0) {
    Say(why, "cannot replace " + file + ": " + strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  return true;
}
