// The hall of fame: the table as the game holds it, "hall.txt" beside the
// game, and a finished game's way into it. A game that ends (game over,
// Escape, the close button) and makes the table waits for its name; the
// title asks for it. The file is read again and merged under a lock at each
// save, so two copies ending at once both keep their games; a file that
// cannot be read, or is not a hall of fame, is left as it is, with a
// message, and nothing is written over it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/hall_table.h"

struct HallState {
  bool Kept;             // games are offered to it: off only in tests of the game without it
  std::vector<HallEntry> Table;
  std::vector<HallEntry> Unsaved;  // this copy's games not yet in the file: the next save tries them again
  std::string Path;      // "hall.txt"; empty: no file (tests, --timedemo)
  std::string LastName;  // offered first when a name is asked for
  bool Pending;          // a game made the table and waits for its name
  HallEntry Entry;       // that game
  int Watch;             // the entry whose replay the hall's page asked for, else -1
  bool PageShown;        // the hall's page ran its time since the last key
};
extern HallState Hall;

constexpr int HallLockWaitMs = 2000;
constexpr const char* DefaultHallName = "PLAYER";

// Reads the table from path (problems to stderr); with "" the table is kept
// in memory only. Either way games are offered to it from now on.
void LoadHall(const char* path);
// No hall of fame at all: games go straight back to the title.
void SetHallAside();
// The table on disk, best first. False, with why, when the file is there
// but cannot be read or is not ours; bad lines are skipped, each in problems.
bool ReadHallFile(const std::string& path, std::vector<HallEntry>& table, std::vector<std::string>& problems,
                  std::string* why);
// Adds the game to the file's table, read again under the lock, and to
// Hall.Table: only the games this copy added go in, so an entry the player
// deleted from the file meanwhile stays deleted. False, with why, when the
// file could not be read or written; the game is then kept for the next
// save, never dropped.
bool SaveToHall(const HallEntry& game, std::string* why);

// This copy's games that an earlier save could not put in the file, tried again.
bool SaveUnsavedToHall(std::string* why);
// A game just ended with its replay saved under replayName (or none): it
// waits for its name when it makes the table.
void OfferToHall(int city, int greatShots, int missilesSpent, long long date, const std::string& replayName,
                 bool assisted = false);
// The name given: the waiting game saved under it (messages to stderr).
void NameHallEntry(const std::string& name);
// The program ends with a game still waiting: saved under the last name;
// and any game an earlier save could not keep is tried once more.
void SavePendingHallEntry();
// --hall: the table in the file, on standard output. 0, or 1 with a message
// when the file cannot be read.
int PrintHall(const char* path);
// The replays the table refers to, which are kept whatever their age: the
// table as this copy holds it and as "hall.txt" has it now, read again
// under the hall's lock, which act runs holding (another copy's new entry
// cannot name a replay meanwhile). False, without running act, when the
// file cannot be read: then no replay may go.
bool WithHallReplays(const std::function<void(const std::vector<std::string>& names)>& act);
