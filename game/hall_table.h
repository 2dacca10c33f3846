// The hall of fame's table: the ten best games and how they rank. Its text
// in "hall.txt" is saves/hall_text.h.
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
  bool Assisted = false;  // played with the assists on: marked, and ranked alike
};

constexpr int HallSize = 10;
constexpr int HallNameLength = 8;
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
