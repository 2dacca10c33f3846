/*
 * Stateless helpers over text already in memory: two cut it into pieces, two judge one piece and
 * answer only yes or no.
 */
#include "saves/text_fields.h"

std::vector<std::string> TextLines(const std::string& text) {
  const std::string body = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
  std::vector<std::string> lines;
  size_t at = 0;
  // Empty text gives no lines, and a final "\n" adds no empty one: "a\n\nb\n" gives "a", "", "b".
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // an editor's line ends
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields count, so an empty line still gives one field.
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool ParseCount(const std::string& text, int limit, int& value) {
  // Checked before std::stoi, which would throw on no digits or an overflow.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Set even when over the limit and false is returned.
  value = std::stoi(text);
  return value <= limit;
}

bool ValidReplayFileName(const std::string& name) {
  if (name.empty()) return true;
  // The length test must precede compare, since size() - 4 would wrap on shorter names.
  if (name.size() > 64 || name[0] == '.' || name.size() < 5 || name.compare(name.size() - 4, 4, ".qvr") != 0)
    return false;
  for (char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
          c == '_'))
      return false;
  return true;
}
