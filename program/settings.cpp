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

#include "platform/file_read.h"
#include "platform/file_write.h"

static const char* const Section = "display";
static const char* const DesktopKey = "desktop_full_screen";
static const char* const WindowKey = "window_step";
static const size_t MaxSettingsBytes = 64 * 1024;
static const char ByteOrderMark[] = "\xEF\xBB\xBF";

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

static std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

static bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// The text as lines without their ends, the byte order mark set aside.
static std::vector<std::string> Lines(const std::string& text) {
  std::string body = text.compare(0, 3, ByteOrderMark) == 0 ? text.substr(3) : text;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Whether a line is one a configuration file has: blank, a comment, a
// section or a key with a value, in printable text. Anything else (binary
// bytes, stray words) means the file is not one we understand.
static bool ConfigurationLine(const std::string& line) {
  for (unsigned char c : line)
    if (c < 0x20 && c != '\t') return false;
  std::string t = Trimmed(line);
  if (t.empty() || t[0] == '#') return true;
  if (t[0] == '[') return t.back() == ']' && t.size() > 2;
  size_t equals = t.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  std::string name = Trimmed(t.substr(0, equals));
  if (name.empty()) return false;
  for (char c : name)
    if (!NameCharacter(c)) return false;
  return true;
}

bool ReadSettings(const char* path, Settings& settings, std::string* why) {
  settings = UsualSettings;
  std::vector<unsigned char> bytes;
  int error = 0;
  ReadFileStatus status = ReadRegularFile(path, MaxSettingsBytes, false, bytes, error);
  if (status == FileMissing) return true;
  if (status != FileRead) {
    Say(why, ReadFailure(path, status, error));
    return false;
  }
  std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
  std::string plain;
  for (const std::string& line : lines) {
    if (!ConfigurationLine(line)) {
      Say(why, std::string(path) + " holds text this game does not know (\"" + line.substr(0, 40) + "\")");
      return false;
    }
    plain += line + "\n";
  }
  push_config_state();
  set_config_data(plain.c_str(), static_cast<int>(plain.size()));
  const char* desktop = get_config_string(Section, DesktopKey, nullptr);
  const char* window = get_config_string(Section, WindowKey, nullptr);
  int desktopValue = 0, windowValue = 0;
  bool ok = (!desktop || WholeNumber(desktop, 0, 1, desktopValue)) &&
            (!window || WholeNumber(window, 0, WindowSteps - 1, windowValue));
  std::string shown = std::string(DesktopKey) + " = " + (desktop ? desktop : "(none)") + ", " + WindowKey +
                      " = " + (window ? window : "(none)");
  pop_config_state();
  if (!ok) {
    Say(why, std::string(path) + " holds settings this game does not know (" + shown + ")");
    return false;
  }
  settings = {desktopValue != 0, windowValue};
  return true;
}

// The key a line sets, or "" for any other line.
static std::string KeyOf(const std::string& line) {
  std::string t = Trimmed(line);
  size_t equals = t.find('=');
  if (t.empty() || t[0] == '#' || t[0] == '[' || equals == std::string::npos) return "";
  return Trimmed(t.substr(0, equals));
}

static bool SectionLine(const std::string& line, std::string& name) {
  std::string t = Trimmed(line);
  if (t.size() < 2 || t[0] != '[' || t.back() != ']') return false;
  name = Trimmed(t.substr(1, t.size() - 2));
  return true;
}

std::string SettingsText(const std::string& text, const Settings& settings) {
  const bool mark = text.compare(0, 3, ByteOrderMark) == 0;
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string values[2] = {std::string(DesktopKey) + " = " + (settings.DesktopFullScreen ? "1" : "0"),
                                 std::string(WindowKey) + " = " + std::to_string(settings.WindowStep)};
  std::vector<std::string> lines = Lines(text);
  bool written[2] = {false, false};
  // Where the display section's keys end: a missing key goes there.
  int sectionEnd = -1;
  std::string section;
  bool inDisplay = false;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string name;
    if (SectionLine(lines[i], name)) {
      section = name;
      inDisplay = section == Section;
      if (inDisplay) sectionEnd = static_cast<int>(i) + 1;
      continue;
    }
    if (!inDisplay) continue;
    std::string key = KeyOf(lines[i]);
    for (int k = 0; k < 2; k++) {
      if (key == (k == 0 ? DesktopKey : WindowKey) && !written[k]) {
        lines[i] = values[k];
        written[k] = true;
      }
    }
    if (!key.empty()) sectionEnd = static_cast<int>(i) + 1;
  }
  std::vector<std::string> missing;
  for (int k = 0; k < 2; k++)
    if (!written[k]) missing.push_back(values[k]);
  if (sectionEnd < 0 && !missing.empty()) {
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
    lines.push_back(std::string("[") + Section + "]");
    sectionEnd = static_cast<int>(lines.size());
  }
  lines.insert(lines.begin() + (sectionEnd < 0 ? 0 : sectionEnd), missing.begin(), missing.end());
  std::string out = mark ? ByteOrderMark : "";
  for (const std::string& line : lines) out += line + end;
  return out;
}

static bool SameSettings(const Settings& a, const Settings& b) {
  return a.DesktopFullScreen == b.DesktopFullScreen && a.WindowStep == b.WindowStep;
}

bool SaveSettings(const char* path, const Settings& settings, std::string* why) {
  std::string file = FileBehind(path, why);
  if (file.empty()) return false;
  // What the file says now, read exactly as at start-up.
  Settings onDisk;
  std::string problem;
  struct stat st;
  const bool exists = lstat(file.c_str(), &st) == 0;
  if (!ReadSettings(file.c_str(), onDisk, &problem)) {
    if (SameSettings(settings, UsualSettings)) return true;  // nothing the player chose is lost
    Say(why, problem + "; it is left as it is");
    return false;
  }
  if (exists ? SameSettings(settings, onDisk) : SameSettings(settings, UsualSettings)) return true;
  if (exists && (access(file.c_str(), W_OK) != 0 || (st.st_mode & S_IWUSR) == 0)) {
    Say(why, file + " is read-only; it is left as it is");
    return false;
  }
  std::vector<unsigned char> bytes;
  int error = 0;
  if (exists && ReadRegularFile(file.c_str(), MaxSettingsBytes, false, bytes, error) != FileRead) {
    Say(why, file + " changed while being saved; it is left as it is");
    return false;
  }
  std::string text = SettingsText(std::string(bytes.begin(), bytes.end()), settings);
  if (text.size() > MaxSettingsBytes) {
    Say(why, file + " would grow too large; it is left as it is");
    return false;
  }
  std::string temp;
  unsigned int mode = exists ? (st.st_mode & 07777) : 0666;
  if (!WriteTempBeside(file, "settings", text.data(), text.size(), mode, false, temp)) {
    Say(why, "cannot write beside " + file + ": " + strerror(errno));
    return false;
  }
  if (rename(temp.c_str(), file.c_str()) != 0) {
    Say(why, "cannot replace " + file + ": " + strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  return true;
}
