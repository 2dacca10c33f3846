// The text of "hall.txt", one line a game with tab-separated fields under a
// line that names the format and its version, so that a player can read it:
//   Quarvex hall of fame<TAB>2
//   ANNA<TAB>7<TAB>3<TAB>12<TAB>2026-12-16T19:50:00Z<TAB>2026-12-16-195000.qvr<TAB>A
// name, city reached, great shots, missiles spent, the date the game began
// (UTC), its replay in "replays/" (empty when it has none), and "A" for a
// game played with the assists ("-" for one without). Version 1 had the
// first six fields only, and is still read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/hall_table.h"

constexpr size_t HallLineLength = 200;  // longer lines are no line of ours
constexpr const char* HallHeader = "Quarvex hall of fame\t2";
constexpr const char* HallFirstHeader = "Quarvex hall of fame\t1";

std::string HallText(const std::vector<HallEntry>& table);
// The table a text holds, best first, bad lines skipped with a problem each
// ("line 3: ..."). False, with nothing taken, when the text is not a hall of
// fame of this format version.
bool ParseHall(const std::string& text, std::vector<HallEntry>& table, std::vector<std::string>& problems);
// "2026-12-16T19:50:00Z" and back; false for anything else.
std::string HallDate(int64_t date);
bool ParseHallDate(const std::string& text, int64_t& date);
