// The hall of fame's table: the ten best games, how they rank, and the text
// of "hall.txt", one line a game with tab-separated fields under a line that
// names the format and its version, so that a player can read it:
//   Quarvex hall of fame<TAB>1
//   ANNA<TAB>7<TAB>3<TAB>12<TAB>2026-12-16T19:50:00Z<TAB>2026-12-16-195000.qvr
// name, city reached, great shots, missiles spent, the date the game began
// (UTC), and its replay in "replays/" (empty when it has none).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HallEntry {
  std::string Name;  // 1 to 8 of A-Z, 0-9, "." and "-"
  int City;
  int GreatShots;
  int MissilesSpent;
  int64_t Date;        // seconds since 1970
  std::string Replay;  // a file name, never a path
};

constexpr int HallSize = 10;
constexpr int HallNameLength = 8;
constexpr size_t HallLineLength = 200;  // longer lines are no line of ours
constexpr const char* HallHeader = "Quarvex hall of fame\t1";
// The characters of a name, in the order Up steps through them.
constexpr const char* HallNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";

bool ValidHallName(const std::string& name);
// Whether a ranks before b: the higher city, then more great shots, then
// fewer missiles spent, then the earlier date.
bool RanksBefore(const HallEntry& a, const HallEntry& b);
// The place the game would take, 0 to 9, or -1 when it does not make the table.
int HallPlace(const std::vector<HallEntry>& table, const HallEntry& game);
// The game in its place, the table kept to ten; the same game (same date,
// name and replay) is never there twice.
void PlaceInHall(std::vector<HallEntry>& table, const HallEntry& game);

std::string HallText(const std::vector<HallEntry>& table);
// The table a text holds, best first, bad lines skipped with a problem each
// ("line 3: ..."). False, with nothing taken, when the text is not a hall of
// fame of this format version.
bool ParseHall(const std::string& text, std::vector<HallEntry>& table, std::vector<std::string>& problems);
// "2026-12-16T19:50:00Z" and back; false for anything else.
std::string HallDate(int64_t date);
bool ParseHallDate(const std::string& text, int64_t& date);
