#include "game/daily.h"

#include "game/events.h"
#include "game/game_state.h"

DailyState Daily;

namespace {

time_t SystemNow() { return time(nullptr); }

}  // namespace

const DailyClockCalls SystemDailyClock = {SystemNow};
DailyClockCalls DailyClock = SystemDailyClock;

unsigned int DailySeed(int day) { return static_cast<unsigned int>(day); }

RandomState DailyRandom(int day) { return RandomFromSeed(DailySeed(day)); }

int Today() { return DayOf(static_cast<int64_t>(DailyClock.Now())); }

bool TodayPlayed() { return Daily.Today.Day != 0 && Daily.Today.Day == Today(); }

void BeginDailyGame() {
  DailyState& d = Daily;
  d.Playing = true;
  d.Day = Today();
  d.Began = static_cast<int64_t>(DailyClock.Now());
  d.Counts = d.Today.Day != d.Day;  // another copy may have taken it meanwhile: the save says so
  d.Launched = false;
  d.LiveRandom = Randomness;
  Randomness = DailyRandom(d.Day);
}

// What the try has reached, when this game is the try.
static void KeepResult() {
  DailyState& d = Daily;
  if (!d.Playing || !d.Counts || !d.Launched) return;
  d.Today.Day = d.Day;
  d.Today.Began = d.Began;
  d.Today.City = Round;
  d.Today.GreatShots = Score.GreatShots;
  d.Today.MissilesSpent = Score.MissilesSpent;
  d.ToKeep = true;
}

void EndDailyGame(const std::string& replayName) {
  DailyState& d = Daily;
  if (!d.Playing) return;
  KeepResult();
  if (d.Counts && d.Launched) d.Today.Replay = replayName;
  d.Playing = false;
  Randomness = d.LiveRandom;  // the ordinary games go on as if this one had not been played
}

void NoteDailyEvent(const GameEvent& e) {
  DailyState& d = Daily;
  if (!d.Playing) return;
  if (e.Kind == EventLaunch && !d.Launched) {
    d.Launched = true;
    KeepResult();
  } else if (d.Launched && e.Kind == EventCityBegun) {  // not every shot: a save is a write to disk
    KeepResult();
  }
}

bool DailyRetry() { return Daily.Playing && !Daily.Counts; }
