#include "saves/hall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_lock.h"
#include "platform/file_read.h"
#include "platform/file_write.h"

HallState Hall;

namespace {

constexpr size_t HallFileLimit = 64 * 1024;  // ten lines and a header are some hundreds of bytes

int FcntlSetLock(int fd, struct flock* lock) { return fcntl(fd, F_SETLK, lock); }

std::string LockPath(const std::string& path) { return FolderOf(path) + "/.quarvex-hall.lock"; }

// The newest game's name: the one a player here used last.
std::string NewestName(const std::vector<HallEntry>& table) {
  const HallEntry* newest = nullptr;
  for (const HallEntry& e : table)
    if (!newest || e.Date > newest->Date) newest = &e;
  return newest ? newest->Name : "";
}

void SayProblems(const std::string& path, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) fprintf(stderr, "quarvex: %s, %s\n", path.c_str(), p.c_str());
}

}  // namespace

bool ReadHallFile(const std::string& path, std::vector<HallEntry>& table, std::vector<std::string>& problems,
                  std::string* why) {
  table.clear();
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    Say(why, path + " is a link, not the game's own file; it is left as it is");
    return false;
  }
  std::vector<unsigned char> bytes;
  const ReadFileStatus status = ReadRegularFileOrSay(path.c_str(), HallFileLimit, false, bytes, why);
  if (status == FileMissing) return true;
  if (status != FileRead) {
    if (why) *why += "; it is left as it is";
    return false;
  }
  const std::string text(bytes.begin(), bytes.end());
  if (!ParseHall(text, table, problems)) {
    Say(why, path + " is not a hall of fame of this version; it is left as it is");
    table.clear();
    return false;
  }
  return true;
}

void SetHallAside() {
  Hall = HallState{};
  Hall.Watch = -1;
}

void LoadHall(const char* path) {
  SetHallAside();
  Hall.Kept = true;
  Hall.Path = path;
  if (Hall.Path.empty()) return;
  std::vector<std::string> problems;
  std::string why;
  Hall.Writable = ReadHallFile(Hall.Path, Hall.Table, problems, &why);
  if (!Hall.Writable) fprintf(stderr, "quarvex: %s\n", why.c_str());
  SayProblems(Hall.Path, problems);
  Hall.LastName = NewestName(Hall.Table);
}

bool SaveToHall(const HallEntry& game, std::string* why) {
  PlaceInHall(Hall.Table, game);
  if (Hall.Path.empty()) return true;
  std::string note;
  const int lock = LockFileWithin(LockPath(Hall.Path), HallLockWaitMs, FcntlSetLock, note);
  RemoveStaleTemps(FolderOf(Hall.Path));
  // What another copy saved meanwhile counts too.
  std::vector<HallEntry> onDisk;
  std::vector<std::string> problems;
  bool saved = ReadHallFile(Hall.Path, onDisk, problems, why);
  if (saved) {
    for (const HallEntry& e : Hall.Table) PlaceInHall(onDisk, e);
    const std::string text = HallText(onDisk);
    std::string temp;
    saved = WriteTempBeside(Hall.Path, "hall", text.data(), text.size(), 0644, true, temp);
    if (!saved) {
      Say(why, "cannot write in the folder of " + Hall.Path + ": " + strerror(errno));
    } else if (rename(temp.c_str(), Hall.Path.c_str()) != 0) {  // a link there is replaced, never followed
      Say(why, "cannot replace " + Hall.Path + ": " + strerror(errno));
      unlink(temp.c_str());
      saved = false;
    } else {
      Hall.Table = onDisk;
    }
  }
  if (lock >= 0) close(lock);
  if (!note.empty() && saved) fprintf(stderr, "quarvex: %s, so the hall of fame was saved without it\n", note.c_str());
  return saved;
}

void OfferToHall(int city, int greatShots, int missilesSpent, long long date, const std::string& replayName) {
  HallEntry game = {"", city, greatShots, missilesSpent, date, replayName};
  Hall.Pending = Hall.Kept && HallPlace(Hall.Table, game) >= 0;
  if (Hall.Pending) Hall.Entry = game;
}

void NameHallEntry(const std::string& name) {
  if (!Hall.Pending) return;
  Hall.Pending = false;
  Hall.Entry.Name = ValidHallName(name) ? name : DefaultHallName;
  Hall.LastName = Hall.Entry.Name;
  std::string why;
  if (!SaveToHall(Hall.Entry, &why)) fprintf(stderr, "quarvex: the hall of fame was not saved: %s\n", why.c_str());
}

void SavePendingHallEntry() { NameHallEntry(Hall.LastName.empty() ? DefaultHallName : Hall.LastName); }

std::vector<std::string> HallReplays() {
  std::vector<std::string> names;
  for (const HallEntry& e : Hall.Table)
    if (!e.Replay.empty()) names.push_back(e.Replay);
  return names;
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
  printf("%4s  %-8s  %4s  %11s  %14s  %-20s  %s\n", "", "Name", "City", "Great shots", "Missiles spent", "Date",
         "Replay");
  for (size_t i = 0; i < table.size(); i++) {
    const HallEntry& e = table[i];
    printf("%3zu.  %-8s  %4d  %11d  %14d  %-20s  %s\n", i + 1, e.Name.c_str(), e.City, e.GreatShots, e.MissilesSpent,
           HallDate(e.Date).c_str(), e.Replay.empty() ? "-" : e.Replay.c_str());
  }
  return 0;
}
