// The file is read into memory first (a regular file of a sensible size),
// so a FIFO or a folder under its name never hangs or confuses the
// library's parser, and parsed with set_config_data once a byte order mark
// and carriage returns are set aside. Saving edits that same text.
#include "saves/settings.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/file_read.h"
#include "platform/file_write.h"
#include "saves/config_text.h"
#include "saves/kept_file.h"
#include "saves/text_fields.h"

static const char* const Section = "display";
static const char* const DesktopKey = "desktop_full_screen";
static const char* const WindowKey = "window_step";
static const char* const GameSection = "game";
static const char* const AssistsKey = "assists";
static const char* const HintKey = "practice_hint";
static const size_t MaxSettingsBytes = 64 * 1024;

// The options screen's settings: each in its own section, each read on its
// own, a bad value costing only itself.
struct OptionKey {
  const char* Section;
  const char* Key;
  int Lowest, Highest;
  int Settings::*Number;
  bool Settings::*Flag;
};
static const OptionKey OptionKeys[] = {
    {"sound", "volume", 0, 10, &Settings::Volume, nullptr},
    {"controls", "invert_pitch", 0, 1, nullptr, &Settings::InvertPitch},
    {"pad", "rumble", 0, 1, nullptr, &Settings::Rumble},
    {"display", "widescreen", 0, 1, nullptr, &Settings::Widescreen},
    {"display", "window_width", 0, 7680, &Settings::WindowWidth, nullptr},
    {"display", "window_height", 0, 4320, &Settings::WindowHeight, nullptr},
    {"display", "window_maximised", 0, 1, nullptr, &Settings::WindowMaximised},
    {"game", "lessons_learnt", 0, 1, nullptr, &Settings::LessonsLearnt},
};

static int OptionValue(const Settings& s, const OptionKey& k) { return k.Number ? s.*k.Number : (s.*k.Flag ? 1 : 0); }
static void SetOption(Settings& s, const OptionKey& k, int value) {
  if (k.Number) s.*k.Number = value;
  else s.*k.Flag = value != 0;
}

// A whole decimal number from lowest to highest, or false.
static bool WholeNumber(const char* text, int lowest, int highest, int& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lowest || v > highest) return false;
  value = static_cast<int>(v);
  return true;
}

SettingsParserState SettingsParser;

// What the text of the file at path says; false, with why, when it is not
// text this game understands.
static bool ParseSettings(const char* path, const std::vector<unsigned char>& bytes, Settings& settings,
                          std::string* why, std::string* notes = nullptr) {
  settings = UsualSettings;
  std::vector<std::string> lines = TextLines(std::string(bytes.begin(), bytes.end()));
  std::string plain;
  for (const std::string& line : lines) {
    if (!ConfigurationLine(line)) {
      Say(why, std::string(path) + " holds text this game does not know (\"" + line.substr(0, 40) + "\")");
      return false;
    }
    plain += line + "\n";
  }
  // The library's parser is one for the whole process, and the save after a
  // lost display runs on whichever thread found it lost, perhaps while the
  // main thread saves an option: one parse at a time. Waited for a while
  // only, so that a save on the way out can never stand still.
  std::unique_lock<std::timed_mutex> turn(SettingsParser.Turn, std::defer_lock);
  if (!turn.try_lock_for(std::chrono::seconds(2))) {
    Say(why, std::string(path) + " could not be read just now: the settings were being read elsewhere");
    return false;
  }
  push_config_state();
  set_config_data(plain.c_str(), static_cast<int>(plain.size()));
  const char* desktop = get_config_string(Section, DesktopKey, nullptr);
  const char* window = get_config_string(Section, WindowKey, nullptr);
  const char* assists = get_config_string(GameSection, AssistsKey, nullptr);
  const char* hint = get_config_string(GameSection, HintKey, nullptr);
  int desktopValue = 0, windowValue = 0, assistsValue = 0, hintValue = 0;
  bool ok = (!desktop || WholeNumber(desktop, 0, 1, desktopValue)) &&
            (!window || WholeNumber(window, 0, WindowSteps - 1, windowValue));
  auto shown = [](const char* key, const char* value) { return std::string(key) + " = " + (value ? value : "(none)"); };
  std::string all = shown(DesktopKey, desktop) + ", " + shown(WindowKey, window);
  // The game's section, like the options', costs only itself when a value
  // is bad: said, and the usual value used.
  auto note = [&](const char* key, const char* text, int highest, int usual) {
    if (notes)
      *notes += std::string(notes->empty() ? "" : "; ") + path + ": " + key + " = " + text + " is not 0 to " +
                std::to_string(highest) + ", so " + std::to_string(usual) + " is used";
  };
  if (assists && !WholeNumber(assists, 0, 1, assistsValue)) {
    note(AssistsKey, assists, 1, UsualSettings.Assists ? 1 : 0);
    assistsValue = UsualSettings.Assists ? 1 : 0;
  }
  if (hint && !WholeNumber(hint, 0, 2, hintValue)) {
    note(HintKey, hint, 2, UsualSettings.PracticeHint);
    hintValue = UsualSettings.PracticeHint;
  }
  Settings options = UsualSettings;
  for (const OptionKey& k : OptionKeys) {
    const char* text = get_config_string(k.Section, k.Key, nullptr);
    int value = 0;
    if (text && !WholeNumber(text, k.Lowest, k.Highest, value)) {
      if (notes)
        *notes += std::string(notes->empty() ? "" : "; ") + path + ": " + k.Key + " = " + text + " is not " +
                  std::to_string(k.Lowest) + " to " + std::to_string(k.Highest) + ", so " +
                  std::to_string(OptionValue(UsualSettings, k)) + " is used";
      continue;
    }
    if (text) SetOption(options, k, value);
  }
  pop_config_state();
  if (!ok) {
    Say(why, std::string(path) + " holds settings this game does not know (" + all + ")");
    return false;
  }
  settings = options;
  settings.DesktopFullScreen = desktopValue != 0;
  settings.WindowStep = windowValue;
  settings.Assists = assistsValue != 0;
  settings.PracticeHint = hintValue;
  return true;
}

bool ReadSettings(const char* path, Settings& settings, std::string* why, std::string* notes) {
  settings = UsualSettings;
  std::vector<unsigned char> bytes;
  switch (ReadRegularFileOrSay(path, MaxSettingsBytes, false, bytes, why)) {
    case FileMissing:
      return true;
    case FileRead:
      return ParseSettings(path, bytes, settings, why, notes);
    default:
      return false;
  }
}

// Whether the text has the section already.
static bool HasSection(const std::string& text, const std::string& section) {
  const std::string header = "[" + section + "]";
  for (const std::string& line : TextLines(text)) {
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, header.size(), header) == 0) return true;
  }
  return false;
}

// Whether the section has the key already.
static bool HasKey(const std::string& text, const std::string& section, const std::string& key) {
  bool in = false;
  for (const std::string& line : TextLines(text)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (line[first] == '[') {
      in = line.compare(first, section.size() + 2, "[" + section + "]") == 0;
      continue;
    }
    const size_t end = line.find_first_of(" \t=", first);
    if (in && line.compare(first, end == std::string::npos ? std::string::npos : end - first, key) == 0) return true;
  }
  return false;
}

std::string SettingsText(const std::string& text, const Settings& settings) {
  std::string edited = SetConfigValues(text, Section, {{DesktopKey, settings.DesktopFullScreen ? "1" : "0"},
                                                       {WindowKey, std::to_string(settings.WindowStep)}});
  // Each further section only once it says something, or is there already.
  if (settings.Assists != UsualSettings.Assists || settings.PracticeHint != UsualSettings.PracticeHint ||
      HasSection(text, GameSection))
    edited = SetConfigValues(edited, GameSection,
                             {{AssistsKey, settings.Assists ? "1" : "0"}, {HintKey, std::to_string(settings.PracticeHint)}});
  // Each option once it is not the usual, or where the file has its section
  // already; the display's and the game's sections have others, so theirs
  // only once they are not the usual or the file has the key.
  for (const OptionKey& k : OptionKeys)
    if (OptionValue(settings, k) != OptionValue(UsualSettings, k) ||
        (std::strcmp(k.Section, Section) == 0 || std::strcmp(k.Section, GameSection) == 0
             ? HasKey(text, k.Section, k.Key)
             : HasSection(text, k.Section)))
      edited = SetConfigValues(edited, k.Section, {{k.Key, std::to_string(OptionValue(settings, k))}});
  return edited;
}

static bool SameSettings(const Settings& a, const Settings& b) {
  return a.DesktopFullScreen == b.DesktopFullScreen && a.WindowStep == b.WindowStep && a.Assists == b.Assists &&
         a.PracticeHint == b.PracticeHint && a.Volume == b.Volume && a.InvertPitch == b.InvertPitch &&
         a.Rumble == b.Rumble && a.Widescreen == b.Widescreen && a.WindowWidth == b.WindowWidth &&
         a.WindowHeight == b.WindowHeight && a.WindowMaximised == b.WindowMaximised &&
         a.LessonsLearnt == b.LessonsLearnt;
}

// The player's own file: kept elsewhere through a link if they like, and
// left alone when made read-only.
const KeptFileKind SettingsFileKind = {"settings", ".quarvex-state.lock", 2000, MaxSettingsBytes, true, true,
                                       0666, false};

// onDisk with what this copy changed since base, and nothing else: a value
// another copy saved meanwhile stays.
static Settings Merged(const Settings& onDisk, const Settings& settings, const Settings& base) {
  Settings m = onDisk;
  if (settings.DesktopFullScreen != base.DesktopFullScreen) m.DesktopFullScreen = settings.DesktopFullScreen;
  if (settings.WindowStep != base.WindowStep) m.WindowStep = settings.WindowStep;
  if (settings.Assists != base.Assists) m.Assists = settings.Assists;
  if (settings.PracticeHint != base.PracticeHint) m.PracticeHint = settings.PracticeHint;
  if (settings.Volume != base.Volume) m.Volume = settings.Volume;
  if (settings.InvertPitch != base.InvertPitch) m.InvertPitch = settings.InvertPitch;
  if (settings.Rumble != base.Rumble) m.Rumble = settings.Rumble;
  if (settings.Widescreen != base.Widescreen) m.Widescreen = settings.Widescreen;
  if (settings.LessonsLearnt != base.LessonsLearnt) m.LessonsLearnt = settings.LessonsLearnt;
  if (settings.WindowWidth != base.WindowWidth || settings.WindowHeight != base.WindowHeight ||
      settings.WindowMaximised != base.WindowMaximised) {
    m.WindowWidth = settings.WindowWidth;  // a size is one choice, both ways at once, maximised or not
    m.WindowHeight = settings.WindowHeight;
    m.WindowMaximised = settings.WindowMaximised;
  }
  return m;
}

bool SaveSettings(const char* path, const Settings& settings, std::string* why, const Settings* base) {
  if (base && SameSettings(settings, *base)) return true;  // nothing changed here: nothing to save
  auto edit = [path, &settings, base](KeptDisk disk, const std::vector<unsigned char>& bytes, std::string& out,
                                       std::string* why) {
    // What the file says now, understood exactly as at start-up.
    Settings onDisk = UsualSettings;
    std::string problem;
    const bool understood = disk == KeptMissing || (disk == KeptRead && ParseSettings(path, bytes, onDisk, &problem));
    if (!understood) {
      if (SameSettings(settings, UsualSettings)) return MergeNothing;  // nothing the player chose is lost
      if (disk == KeptRead) Say(why, problem + "; it is left as it is");
      return MergeRefused;
    }
    const Settings wanted = base ? Merged(onDisk, settings, *base) : settings;
    if (SameSettings(wanted, onDisk)) return MergeNothing;
    out = SettingsText(std::string(bytes.begin(), bytes.end()), wanted);
    return MergeWrite;
  };
  return SaveKeptFile(path, SettingsFileKind, edit, why);
}
