/*
 * Holds the hall of fame in memory and brings each finished game into its file. A game goes from
 * OfferToHall, which lets it wait in Hall.Entry if it makes the table, through NameHallEntry and
 * SaveToHall into Hall.Unsaved, and SaveUnsavedToHall merges that list with the file as it is
 * then. Games leave Unsaved only after a successful save, which also makes the merged table the
 * one in memory. LoadHall or SetHallAside comes first, as both reset the whole of Hall.
 * WithHallReplays uses the same lock file, and PrintHall works without Hall at all.
 */
#include "saves/hall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_lock.h"
#include "platform/file_read.h"
#include "saves/hall_text.h"
#include "saves/kept_file.h"

HallState Hall;

namespace {

constexpr size_t HallFileLimit = 64 * 1024;  // ten lines and a header are some hundreds of bytes

// The newest game's name: the one a player here used last.
std::string NewestName(const std::vector<HallEntry>& table) {
  // On equal dates the entry higher in the table stays.
  const HallEntry* newest = nullptr;
  for (const HallEntry& e : table)
    if (!newest || e.Date > newest->Date) newest = &e;
  return newest ? newest->Name : "";
}

void SayProblems(const std::string& path, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) fprintf(stderr, "quarvex: %s, %s\n", path.c_str(), p.c_str());
}

// The hall of fame is the game's own file: a link at its name is not.
const KeptFileKind HallFileKind = {"hall", ".quarvex-hall.lock", HallLockWaitMs, HallFileLimit, false, false, 0644, true};

// The table a file's bytes hold; false, with why, when they are not a hall
// of fame this game reads.
bool ParseHallBytes(const std::string& path, const std::vector<unsigned char>& bytes, std::vector<HallEntry>& table,
                    std::vector<std::string>& problems, std::string* why) {
  table.clear();
  if (bytes.empty()) return true;  // made empty (a touch): an empty table, not somebody else's file
  const std::string text(bytes.begin(), bytes.end());
  if (!ParseHall(text, table, problems)) {
    Say(why, path + " is not a hall of fame of this version; it is left as it is");
    table.clear();
    return false;
  }
  return true;
}

}  // namespace

bool ReadHallFile(const std::string& path, std::vector<HallEntry>& table, std::vector<std::string>& problems,
                  std::string* why) {
  table.clear();
  std::vector<unsigned char> bytes;
  // A missing file is an empty table and no failure; for one that is not the game's, ReadKeptFile
  // has already filled why.
  switch (ReadKeptFile(path, HallFileKind, bytes, why)) {
    case KeptMissing: return true;
    case KeptRead: return ParseHallBytes(path, bytes, table, problems, why);
    default: return false;
  }
}

void SetHallAside() {
  Hall = HallState{};
  // Zero would ask for the replay of the table's first entry.
  Hall.Watch = -1;
}

void LoadHall(const char* path) {
  SetHallAside();
  // Set after SetHallAside, which clears it, and before the return for an empty path, so games are
  // offered even with no file.
  Hall.Kept = true;
  Hall.Path = path;
  if (Hall.Path.empty()) return;
  std::vector<std::string> problems;
  std::string why;
  if (!ReadHallFile(Hall.Path, Hall.Table, problems, &why)) fprintf(stderr, "quarvex: %s\n", why.c_str());
  SayProblems(Hall.Path, problems);
  Hall.LastName = NewestName(Hall.Table);
}

bool SaveToHall(const HallEntry& game, std::string* why) {
  // In memory first, so the game is in the table even when the save below fails.
  PlaceInHall(Hall.Table, game);
  if (Hall.Path.empty()) return true;
  Hall.Unsaved.push_back(game);
  return SaveUnsavedToHall(why);
}

bool SaveUnsavedToHall(std::string* why) {
  if (Hall.Path.empty() || Hall.Unsaved.empty()) return true;
  // The file as it is, another copy's games and the player's own edits
  // included, with this copy's games added: nothing else of this copy's
  // table goes back in.
  std::vector<HallEntry> merged;
  auto place = [&merged](KeptDisk disk, const std::vector<unsigned char>& bytes, std::string& out, std::string* why) {
    // This can run several times in one save, so each run starts over from the bytes it is given;
    // a missing file leaves merged empty, and the new file is made from Unsaved alone.
    merged.clear();
    std::vector<std::string> problems;
    if (disk == KeptNotOurs || (disk == KeptRead && !ParseHallBytes(Hall.Path, bytes, merged, problems, why)))
      return MergeRefused;
    for (const HallEntry& e : Hall.Unsaved) PlaceInHall(merged, e);
    out = HallText(merged);
    return MergeWrite;
  };
  std::string note;
  const bool saved = SaveKeptFile(Hall.Path, HallFileKind, place, why, &note);
  if (saved) {
    // merged is from the last run, the one that was written or found up to date, so an entry
    // deleted from the file goes from memory too.
    Hall.Table = merged;
    Hall.Unsaved.clear();
  }
  if (!note.empty()) fprintf(stderr, "quarvex: %s: %s\n", Hall.Path.c_str(), note.c_str());
  return saved;
}

void OfferToHall(int city, int greatShots, int missilesSpent, long long date, const std::string& replayName,
                 bool assisted) {
  HallEntry game = {"", city, greatShots, missilesSpent, date, replayName, assisted};
  Hall.Pending = Hall.Kept && HallPlace(Hall.Table, game) >= 0;
  if (Hall.Pending) Hall.Entry = game;
}

void NameHallEntry(const std::string& name) {
  if (!Hall.Pending) return;
  // Cleared before saving, so a game is named once; if the save fails it is tried again from
  // Unsaved, not asked about again.
  Hall.Pending = false;
  Hall.Entry.Name = ValidHallName(name) ? name : DefaultHallName;
  Hall.LastName = Hall.Entry.Name;
  std::string why;
  if (!SaveToHall(Hall.Entry, &why)) fprintf(stderr, "quarvex: the hall of fame was not saved: %s\n", why.c_str());
}

void SavePendingHallEntry() {
  if (Hall.Pending) {
    // This also saves anything left in Unsaved, as SaveToHall puts the new game in the same list
    // and writes it all.
    NameHallEntry(Hall.LastName.empty() ? DefaultHallName : Hall.LastName);
    return;
  }
  std::string why;
  if (!SaveUnsavedToHall(&why)) fprintf(stderr, "quarvex: the hall of fame was not saved: %s\n", why.c_str());
}

bool WithHallReplays(const std::function<void(const std::vector<std::string>& names)>& act) {
  std::vector<std::string> names;
  std::vector<HallEntry> onDisk;
  int lock = -1;
  if (!Hall.Path.empty()) {
    std::string note, why;
    lock = LockFileWithin(KeptLockPath(Hall.Path, HallFileKind), HallLockWaitMs, KeptFiles.Lock, note);
    std::vector<std::string> problems;
    if (!ReadHallFile(Hall.Path, onDisk, problems, &why)) {
      fprintf(stderr, "quarvex: no replay is cleared away: %s\n", why.c_str());
      if (lock >= 0) close(lock);
      return false;
    }
  }
  // Both tables, since a game whose save failed is only in memory and another copy's may be only
  // on disk; a name in both comes twice.
  for (const std::vector<HallEntry>* table : {&Hall.Table, &onDisk})
    for (const HallEntry& e : *table)
      if (!e.Replay.empty()) names.push_back(e.Replay);
  // A game still waiting for its name is in neither table yet.
  if (Hall.Pending && !Hall.Entry.Replay.empty()) names.push_back(Hall.Entry.Replay);
  act(names);
  // Only after act has returned: closing gives up the lock.
  if (lock >= 0) close(lock);
  return true;
}

int PrintHall(const char* path) {
  std::vector<HallEntry> table;
  std::vector<std::string> problems;
  std::string why;
  const bool read = ReadHallFile(path, table, problems, &why);
  for (const std::string& p : problems) fprintf(stderr, "quarvex: %s, %s\n", path, p.c_str());
  if (!read) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  if (table.empty()) {
    printf("The hall of fame is empty.\n");
    return 0;
  }
  printf("%4s  %-8s  %4s  %11s  %14s  %7s  %-20s  %s\n", "", "Name", "City", "Great shots", "Missiles spent",
         "Assists", "Date", "Replay");
  for (size_t i = 0; i < table.size(); i++) {
    const HallEntry& e = table[i];
    printf("%3zu.  %-8s  %4d  %11d  %14d  %7s  %-20s  %s\n", i + 1, e.Name.c_str(), e.City, e.GreatShots,
           e.MissilesSpent, e.Assisted ? "A" : "-", HallDate(e.Date).c_str(), e.Replay.empty() ? "-" : e.Replay.c_str());
  }
  return 0;
}
