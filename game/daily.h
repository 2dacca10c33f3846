// Today's cities: a game whose random sequence comes from the date in UTC,
// so that every player in the world gets the same cities on the same day
// and can compare results and send each other the replay. It is a real
// game by the usual rules. One try a day counts: the first game of the day
// to launch a missile takes it, and its result is the day's; a later game
// of the same cities is played and recorded like any other, but marked, and
// like practice it reaches no record and no hall of fame.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "core/calendar.h"  // a day is its date as the number YYYYMMDD
#include "core/random.h"

// The day's seed is its number: 2026-12-18 has seed 20261218.
unsigned int DailySeed(int day);
RandomState DailyRandom(int day);  // the sequence at a daily game's start

// The day's counted try, as this copy knows it.
struct DailyTry {
  int Day;            // 0: none known
  int64_t Began;      // when its game began, seconds since 1970: which game it is
  int City;           // the city it reached (so far, while it is being played)
  int GreatShots;
  int MissilesSpent;
  std::string Replay;  // its replay's file name, once saved
};

struct DailyState {
  bool Playing;  // the game under way plays a day's cities
  int Day;       // which day's
  int64_t Began;
  bool Counts;    // it is that day's try: no other game had launched on that day
  bool Launched;  // a missile has left: the try is spent
  bool ToKeep;    // Today changed and waits to be saved
  DailyTry Today;  // the counted try of the newest day known
  RandomState LiveRandom;  // the ordinary games' sequence, put back after
  int Watched;  // the replay playing is of this day's cities, else 0
};
extern DailyState Daily;

// Where the daily game takes the time from; tests set another.
struct DailyClockCalls {
  time_t (*Now)();
};
extern DailyClockCalls DailyClock;
extern const DailyClockCalls SystemDailyClock;

int Today();  // DayOf(DailyClock.Now())
// The known try is today's.
bool TodayPlayed();

// The title's D: the sequence set to the day's (the ordinary one kept), and
// whether the game counts decided as far as this copy knows.
void BeginDailyGame();
// The game is over: its result is the try's, when it counts, and the
// ordinary sequence goes on where it was.
void EndDailyGame(const std::string& replayName);
// The daily's listener: the first launch spends the try, and each city
// begun keeps its result up to date, so that a game cut short keeps the
// city it reached.
struct GameEvent;
void NoteDailyEvent(const GameEvent& event);
// A daily game under way that is not the day's counted try.
bool DailyRetry();
