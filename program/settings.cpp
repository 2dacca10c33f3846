// The file is read into memory first (a regular file of a sensible size),
// so a FIFO or a folder under its name never hangs or confuses the
// library's parser, and parsed with set_config_data.
#include "program/settings.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_read.h"
#include "platform/file_write.h"
#include "program/display_mode.h"

static const char* const Section = "display";
static const size_t MaxSettingsBytes = 64 * 1024;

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

bool ReadSettings(const char* path, Settings& settings, std::string* why) {
  settings = UsualSettings;
  std::vector<unsigned char> text;
  int error = 0;
  ReadFileStatus status = ReadRegularFile(path, MaxSettingsBytes, false, text, error);
  if (status == FileMissing) return true;
  if (status != FileRead) {
    Say(why, ReadFailure(path, status, error));
    return false;
  }
  bool blank = true;
  for (unsigned char c : text) blank = blank && isspace(c);
  push_config_state();
  set_config_data(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()));
  const char* desktop = get_config_string(Section, "desktop_full_screen", nullptr);
  const char* window = get_config_string(Section, "window_step", nullptr);
  int desktopValue = 0, windowValue = 0;
  // A file with something in it must say something this game knows.
  bool ok = (blank || desktop || window) && (!desktop || WholeNumber(desktop, 0, 1, desktopValue)) &&
            (!window || WholeNumber(window, 0, WindowSteps - 1, windowValue));
  std::string shown = std::string("desktop_full_screen = ") + (desktop ? desktop : "(none)") +
                      ", window_step = " + (window ? window : "(none)");
  pop_config_state();
  if (!ok) {
    Say(why, std::string(path) + " holds settings this game does not know (" + shown + ")");
    return false;
  }
  settings = {desktopValue != 0, windowValue};
  return true;
}

bool SaveSettings(const char* path, const Settings& settings, std::string* why) {
  struct stat st;
  bool exists = lstat(path, &st) == 0;
  bool usual = settings.DesktopFullScreen == UsualSettings.DesktopFullScreen &&
               settings.WindowStep == UsualSettings.WindowStep;
  if (!exists && usual) return true;  // nothing to keep
  if (exists && !S_ISREG(st.st_mode)) {
    Say(why, std::string(path) + " is not a regular file; it is left as it is");
    return false;
  }
  std::string temp;
  if (!WriteTempBeside(path, "settings", "", 0, 0666, false, temp)) {
    Say(why, std::string("cannot write beside ") + path + ": " + strerror(errno));
    return false;
  }
  push_config_state();
  set_config_file(temp.c_str());
  set_config_int(Section, "desktop_full_screen", settings.DesktopFullScreen ? 1 : 0);
  set_config_int(Section, "window_step", settings.WindowStep);
  flush_config_file();
  pop_config_state();
  if (rename(temp.c_str(), path) != 0) {
    Say(why, std::string("cannot replace ") + path + ": " + strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  return true;
}
