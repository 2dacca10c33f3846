/*
 * Turns the hall of fame's table into text and back, one line a game. HallText always writes the
 * present format, while ParseHall also takes the first one, so a table read from an old text comes
 * out in the new form when written again. Each good line goes through PlaceInHall, so the order
 * comes from there and not from the text; bad lines are reported and passed over.
 */
#include "saves/hall_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "saves/text_fields.h"

std::string HallDate(int64_t date) {
  const time_t t = static_cast<time_t>(date);
  struct tm utc;
  char text[32];
  // The form is exactly 20 characters, as in 2026-12-16T19:50:00Z; a five-digit year would make 21
  // and gives an empty text.
  if (!gmtime_r(&t, &utc) || strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) != 20) return "";
  return text;
}

bool ParseHallDate(const std::string& text, int64_t& date) {
  if (text.size() != 20) return false;
  struct tm utc = {};
  const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  if (!end || *end) return false;
  // timegm turns 30 February 2026 into 2 March, so writing the date back and comparing shows it
  // up; date has been changed even when the result is false.
  date = static_cast<int64_t>(timegm(&utc));
  return HallDate(date) == text;  // no 30 February
}

std::string HallText(const std::vector<HallEntry>& table) {
  std::string text = std::string(HallHeader) + "\n";
  for (const HallEntry& e : table)
    text += e.Name + "\t" + std::to_string(e.City) + "\t" + std::to_string(e.GreatShots) + "\t" +
            std::to_string(e.MissilesSpent) + "\t" + HallDate(e.Date) + "\t" + e.Replay + "\t" +
            (e.Assisted ? "A" : "-") + "\n";
  return text;
}

namespace {

// first: a line of the first version, six fields with no assists.
const char* LineProblem(const std::string& line, HallEntry& e, bool first) {
  if (line.size() > HallLineLength) return "too long";
  const std::vector<std::string> f = TabFields(line);
  if (f.size() != (first ? 6u : 7u)) return first ? "not six fields" : "not seven fields";
  e.Name = f[0];
  if (!ValidHallName(e.Name)) return "not a name of 1 to 8 of A-Z, 0-9, \".\" and \"-\"";
  if (!ParseCount(f[1], 99999, e.City) || e.City < 1) return "not a city";
  if (!ParseCount(f[2], 99999, e.GreatShots)) return "not a number of great shots";
  if (!ParseCount(f[3], 999999, e.MissilesSpent)) return "not a number of missiles";
  if (!ParseHallDate(f[4], e.Date)) return "not a date";
  e.Replay = f[5];
  if (!ValidReplayFileName(e.Replay)) return "not a replay's name";
  // f[6] exists only in the newer lines, so first is tested before it is read; older games count
  // as unassisted.
  e.Assisted = !first && f[6] == "A";
  if (!first && f[6] != "A" && f[6] != "-") return "not \"A\" or \"-\" for the assists";
  return nullptr;
}

}  // namespace

bool ParseHall(const std::string& text, std::vector<HallEntry>& table, std::vector<std::string>& problems) {
  table.clear();
  int number = 0;
  bool headed = false, first = false;
  for (const std::string& line : TextLines(text)) {
    number++;
    if (!headed) {
      if (line != HallHeader && line != HallFirstHeader) return false;
      first = line == HallFirstHeader;
      headed = true;
      continue;
    }
    if (line.empty()) continue;
    HallEntry e;
    if (const char* problem = LineProblem(line, e, first)) {
      problems.push_back("line " + std::to_string(number) + ": " + problem + "; skipped");
      continue;
    }
    // A full table keeps its size whether the new game or an older one falls out, so an unchanged
    // size at HallSize means one was lost.
    const size_t before = table.size();
    PlaceInHall(table, e);
    if (table.size() == before && before == static_cast<size_t>(HallSize))
      problems.push_back("line " + std::to_string(number) + ": more than ten games; only the best ten kept");
  }
  return headed;
}
