/*
 * Checks names and keeps the hall's table ranked. HallPlace tells a game's place without touching
 * the table, while PlaceInHall sorts the game in and drops what falls past HallSize.
 */
#include "game/hall_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

bool ValidHallName(const std::string& name) {
  if (name.empty() || name.size() > static_cast<size_t>(HallNameLength)) return false;
  // strchr also finds the terminating null, so a zero character inside the name needs its own
  // test.
  for (char c : name)
    if (!strchr(HallNameCharacters, c) || c == 0) return false;
  return true;
}

bool RanksBefore(const HallEntry& a, const HallEntry& b) {
  if (a.City != b.City) return a.City > b.City;
  if (a.GreatShots != b.GreatShots) return a.GreatShots > b.GreatShots;
  if (a.MissilesSpent != b.MissilesSpent) return a.MissilesSpent < b.MissilesSpent;
  return a.Date < b.Date;
}

static bool SameGame(const HallEntry& a, const HallEntry& b) {
  return a.Date == b.Date && a.Name == b.Name && a.Replay == b.Replay && a.City == b.City;
}

int HallPlace(const std::vector<HallEntry>& table, const HallEntry& game) {
  int place = 0;
  // Three better entries give place 3, ten give -1. A game already in the table does not count
  // itself.
  for (const HallEntry& e : table)
    if (RanksBefore(e, game)) place++;
  return place < HallSize ? place : -1;
}

void PlaceInHall(std::vector<HallEntry>& table, const HallEntry& game) {
  for (const HallEntry& e : table)
    if (SameGame(e, game)) return;
  table.push_back(game);
  std::stable_sort(table.begin(), table.end(), RanksBefore);
  if (table.size() > static_cast<size_t>(HallSize)) table.resize(HallSize);
}
