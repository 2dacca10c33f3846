/*
 * Keeps one try for each day in a text file and decides whose try it is when several games were
 * begun on the same day. LoadDaily reads the file into Daily.Today; after that KeepDailyTry,
 * called over and over, hands the try to SaveDailyTry while Daily.ToKeep is set. SaveDailyTry
 * merges it with what is on disk at that moment, telling games apart by the time they began. Daily
 * and DailyFile are shared state, so LoadDaily has to run first to set the path; with an empty
 * path a save succeeds without doing anything.
 */
#include "saves/daily_file.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/file_read.h"
#include "saves/hall.h"
#include "saves/hall_text.h"
#include "saves/kept_file.h"
#include "saves/text_fields.h"

DailyFileState DailyFile;

namespace {

constexpr size_t DailyFileLimit = 64 * 1024;  // a hundred lines of some sixty bytes
constexpr size_t DailyLineLength = 200;
// The days' tries are the games' results, as the hall of fame is: under its
// lock, and a link at the name is not the game's.
const KeptFileKind DailyFileKind = {"daily", ".quarvex-hall.lock", HallLockWaitMs, DailyFileLimit, false, false,
                                    0644, true};

// Fills t field by field and returns what is wrong, or null. On a problem t is left half filled,
// so the caller must throw it away.
const char* LineProblem(const std::string& line, DailyTry& t) {
  if (line.size() > DailyLineLength) return "too long";
  const std::vector<std::string> f = TabFields(line);
  if (f.size() != 6) return "not six fields";
  if (!ParseDay(f[0], t.Day)) return "not a day";
  if (!ParseHallDate(f[1], t.Began)) return "not a date";
  if (!ParseCount(f[2], 99999, t.City) || t.City < 1) return "not a city";
  if (!ParseCount(f[3], 99999, t.GreatShots)) return "not a number of great shots";
  if (!ParseCount(f[4], 999999, t.MissilesSpent)) return "not a number of missiles";
  t.Replay = f[5];
  if (!ValidReplayFileName(t.Replay)) return "not a replay's name";
  return nullptr;
}

bool SameTry(const DailyTry& a, const DailyTry& b) {
  return std::tie(a.Day, a.Began, a.City, a.GreatShots, a.MissilesSpent, a.Replay) ==
         std::tie(b.Day, b.Began, b.City, b.GreatShots, b.MissilesSpent, b.Replay);
}

// The try of a day among tries, or null.
DailyTry* TryOf(std::vector<DailyTry>& tries, int day) {
  for (DailyTry& t : tries)
    if (t.Day == day) return &t;
  return nullptr;
}

// Newest day first, and no more days than are kept.
void KeepNewestDays(std::vector<DailyTry>& tries) {
  // With 101 tries the sort puts the oldest last and the resize drops just that one.
  std::stable_sort(tries.begin(), tries.end(), [](const DailyTry& a, const DailyTry& b) { return a.Day > b.Day; });
  if (tries.size() > static_cast<size_t>(DailyDaysKept)) tries.resize(DailyDaysKept);
}

}  // namespace

std::string DailyText(const std::vector<DailyTry>& tries) {
  std::string text = std::string(DailyHeader) + "\n";
  for (const DailyTry& t : tries)
    text += DayText(t.Day) + "\t" + HallDate(t.Began) + "\t" + std::to_string(t.City) + "\t" +
            std::to_string(t.GreatShots) + "\t" + std::to_string(t.MissilesSpent) + "\t" + t.Replay + "\n";
  return text;
}

bool ParseDaily(const std::string& text, std::vector<DailyTry>& tries, std::vector<std::string>& problems) {
  tries.clear();
  int number = 0;
  bool headed = false;
  for (const std::string& line : TextLines(text)) {
    number++;
    if (!headed) {
      if (line != DailyHeader) return false;
      headed = true;
      continue;
    }
    if (line.empty()) continue;
    DailyTry t = {};
    if (const char* problem = LineProblem(line, t)) {
      problems.push_back("line " + std::to_string(number) + ": " + problem + "; skipped");
      continue;
    }
    if (TryOf(tries, t.Day)) {  // the first of a day is its try
      problems.push_back("line " + std::to_string(number) + ": a second try of " + DayText(t.Day) + "; skipped");
      continue;
    }
    tries.push_back(t);
  }
  KeepNewestDays(tries);
  return headed;
}

namespace {

// The file's tries, or false with why when it is there and not the game's.
bool ReadDailyFile(KeptDisk disk, const std::vector<unsigned char>& bytes, std::vector<DailyTry>& tries,
                   std::vector<std::string>& problems, std::string* why) {
  tries.clear();
  if (disk == KeptNotOurs) return false;
  // An empty file has no header and ParseDaily would refuse it, so it is taken here as holding no
  // tries.
  if (disk == KeptMissing || bytes.empty()) return true;
  if (!ParseDaily(std::string(bytes.begin(), bytes.end()), tries, problems)) {
    Say(why, DailyFile.Path + " is not a file of today's cities of this version; it is left as it is");
    return false;
  }
  return true;
}

void SayProblems(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) fprintf(stderr, "quarvex: %s, %s\n", DailyFile.Path.c_str(), p.c_str());
}

}  // namespace

void LoadDaily(const char* path) {
  DailyFile = DailyFileState{path, 0};
  // Day 0 stands for no try, which SaveDailyTry takes as nothing to save; it stays so if the file
  // is refused or has no line for today.
  Daily.Today = DailyTry{};
  if (DailyFile.Path.empty()) return;
  std::vector<unsigned char> bytes;
  std::vector<DailyTry> tries;
  std::vector<std::string> problems;
  std::string why;
  const KeptDisk disk = ReadKeptFile(DailyFile.Path, DailyFileKind, bytes, &why);
  if (!ReadDailyFile(disk, bytes, tries, problems, &why)) fprintf(stderr, "quarvex: %s\n", why.c_str());
  SayProblems(problems);
  if (const DailyTry* today = TryOf(tries, Today())) Daily.Today = *today;
}

bool SaveDailyTry(bool now, bool& busy, std::string* why) {
  busy = false;
  const DailyTry ours = Daily.Today;
  if (DailyFile.Path.empty() || ours.Day == 0) return true;
  DailyTry taken = {};  // another game's try of the same day, found on disk
  auto merge = [&](KeptDisk disk, const std::vector<unsigned char>& bytes, std::string& out, std::string* why) {
    std::vector<DailyTry> tries;
    std::vector<std::string> problems;
    // The kept-file code can run merge more than once in a save, first without the lock and again
    // after asking for it, so what an earlier run found must not linger.
    taken = DailyTry{};
    if (!ReadDailyFile(disk, bytes, tries, problems, why)) return MergeRefused;
    DailyTry* onDisk = TryOf(tries, ours.Day);
    // The start time tells games apart: the same time is this game's own earlier line, to be
    // brought up to date, and another time means the day is taken and the file stays as it is.
    if (onDisk && onDisk->Began != ours.Began) {
      taken = *onDisk;
      return MergeNothing;
    }
    if (onDisk && SameTry(*onDisk, ours)) return MergeNothing;
    if (onDisk) *onDisk = ours;
    else tries.push_back(ours);
    KeepNewestDays(tries);
    out = DailyText(tries);
    return MergeWrite;
  };
  std::string note;
  const bool saved = now ? SaveKeptFileNow(DailyFile.Path, DailyFileKind, merge, why, busy, &note)
                         : SaveKeptFile(DailyFile.Path, DailyFileKind, merge, why, &note);
  if (!note.empty()) fprintf(stderr, "quarvex: %s: %s\n", DailyFile.Path.c_str(), note.c_str());
  // A day found taken counts as saved, because a merge with nothing to write succeeds; so taken is
  // looked at only after success.
  if (saved && taken.Day != 0) {
    // Another game launched on this day first: its try is the day's.
    if (Daily.Playing && Daily.Day == taken.Day) Daily.Counts = false;
    Daily.Today = taken;
    fprintf(stderr, "quarvex: %s's try was taken by the game begun %s; this one does not count for the day\n",
            DayText(taken.Day).c_str(), HallDate(taken.Began).c_str());
  }
  return saved;
}

void KeepDailyTry(bool atShutDown) {
  if (!Daily.ToKeep) return;
  // RetryIn starts at 0, so a first save is tried at once; set to 50, it lets 49 calls pass and
  // the fiftieth tries again. Shut-down does not count down.
  if (!atShutDown && --DailyFile.RetryIn > 0) return;
  bool busy = false;
  std::string why;
  // At shut-down now is false, so the save waits for the lock and busy stays false: ToKeep is then
  // cleared whether it worked or not.
  if (SaveDailyTry(!atShutDown, busy, &why)) {
    Daily.ToKeep = false;
  } else if (busy) {
    DailyFile.RetryIn = 50;  // another copy holds the lock: a second later
  } else {
    Daily.ToKeep = false;  // said once; the next change of the try tries again
    fprintf(stderr, "quarvex: today's try was not saved in %s: %s\n", DailyFile.Path.c_str(), why.c_str());
  }
}
