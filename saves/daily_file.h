// "daily.txt" beside the game: the try that counted for each day played,
// newest day first, so that one try a day counts across restarts and
// across copies. Text a player can read:
//   Quarvex today's cities<TAB>1
//   2026-12-18<TAB>2026-12-18T10:15:00Z<TAB>7<TAB>3<TAB>12<TAB>2026-12-18-101500.qvr
// the day, when its try began (UTC), the city reached, great shots,
// missiles spent, and its replay in "replays/" (empty until saved). Saved
// by the kept files' discipline under the hall's lock: the first game of a
// day to launch takes the day, and a later one, from this copy or another,
// never replaces it.
#pragma once
#include <string>
#include <vector>

#include "game/daily.h"

constexpr const char* DailyHeader = "Quarvex today's cities\t1";
constexpr int DailyDaysKept = 100;

struct DailyFileState {
  std::string Path;  // "daily.txt"; empty: none (tests, the runs with no window)
  int RetryIn;       // iterations until a save the lock held back is tried again
};
extern DailyFileState DailyFile;

std::string DailyText(const std::vector<DailyTry>& tries);
// The tries a text holds, newest day first, bad lines skipped with a problem
// each. False when the text is not of this format.
bool ParseDaily(const std::string& text, std::vector<DailyTry>& tries, std::vector<std::string>& problems);

// Reads the file (problems to stderr); Daily.Today becomes today's try, if
// the file has one. With "" nothing is read or written.
void LoadDaily(const char* path);
// Keeps Daily.Today, the try of the game under way, in the file as it is
// now. When another game took that day first, the game under way is no
// longer the day's try: Daily.Counts goes false and Daily.Today is the
// other's. With now, a lock that cannot be had at once is no wait: busy is
// set, and the caller tries again later. False, with why, when nothing was
// saved.
bool SaveDailyTry(bool now, bool& busy, std::string* why);
// The main loop's, after each iteration, and shut-down's (which waits):
// the try saved once it changed.
void KeepDailyTry(bool atShutDown);
