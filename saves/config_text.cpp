/*
 * Checks single lines of a configuration text and sets keys in one of its sections by editing line
 * by line. SetConfigValues splits the text, walks the lines once to rewrite the keys it finds and
 * to remember where the section's keys stop, then puts the keys it did not find there and joins
 * the lines again. ConfigurationLine is a separate test of one line and changes nothing.
 */
#include "saves/config_text.h"

#include <cstddef>

#include "saves/text_fields.h"

static const char ByteOrderMark[] = "\xEF\xBB\xBF";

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

bool ConfigurationLine(const std::string& line) {
  // Unsigned, so that where char is signed the bytes of UTF-8 letters, 0x80 and up, do not come
  // out negative and fail as control characters.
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

std::string SetConfigValues(const std::string& text, const char* section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  const bool mark = text.compare(0, 3, ByteOrderMark) == 0;
  // One CRLF anywhere gives every line of the result CRLF.
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<std::string> lines = TextLines(text);
  std::vector<bool> written(values.size(), false);
  // Where the section's keys end: a missing key goes there.
  int sectionEnd = -1;
  std::string current;
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string name;
    if (SectionLine(lines[i], name)) {
      current = name;
      inSection = current == section;
      // A section with no keys takes its new ones right under its header.
      if (inSection) sectionEnd = static_cast<int>(i) + 1;
      continue;
    }
    if (!inSection) continue;
    std::string key = KeyOf(lines[i]);
    for (size_t k = 0; k < values.size(); k++) {
      if (key == values[k].first && !written[k]) {
        lines[i] = values[k].first + " = " + values[k].second;
        written[k] = true;
      }
    }
    // Blank lines and comments after the last key do not move the mark: for "[a]", "x = 1", "",
    // "[b]" it stays 2, so a new key lands above the blank line.
    if (!key.empty()) sectionEnd = static_cast<int>(i) + 1;
  }
  std::vector<std::string> missing;
  for (size_t k = 0; k < values.size(); k++)
    if (!written[k]) missing.push_back(values[k].first + " = " + values[k].second);
  if (sectionEnd < 0 && !missing.empty()) {
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
    lines.push_back(std::string("[") + section + "]");
    sectionEnd = static_cast<int>(lines.size());
  }
  // sectionEnd is still -1 only when nothing is missing; the 0 keeps the iterator in range for an
  // insertion of nothing.
  lines.insert(lines.begin() + (sectionEnd < 0 ? 0 : sectionEnd), missing.begin(), missing.end());
  std::string out = mark ? ByteOrderMark : "";
  for (const std::string& line : lines) out += line + end;
  return out;
}

