/*
 * Holds the shared game state and decides what counts. CountScore tallies events as they are
 * reported, and GameCounts gates both the raising of the record and its preview.
 */
#include "game/game_state.h"

#include "game/daily.h"
#include "game/events.h"
#include "game/teaching.h"

int Round;
int NumMissiles;
int Bonus;
int HighRound = 1;
int GamesInProgress;
float LaunchView[16];
float PlayerView[16];
float PlayerVec[3];
GameKindState GameKind;
GameScoreState Score;

int MissileAward(int round) {
  if (round <= 4) return 3;
  if (round <= 12) return 2;
  return 1;
}

void CountScore(const GameEvent& e) {
  if (Teaching.Practice) return;
  if (e.Kind == EventLaunch) Score.Launches++;
  if (e.Kind != EventFlightEnded) return;
  // FlightCost gives an unsteered hit 0, so leaving MissilesSpent alone here loses nothing.
  if (e.Struck == EndTarget && !e.Steered)
    Score.GreatShots++;
  else
    Score.MissilesSpent += e.Cost;
}

// Practice, a game played again, and a day's cities played again after the
// day's try reach no record.
static bool GameCounts() { return !Teaching.Practice && !GameKind.Replayed && !DailyRetry(); }

void RaiseRecord() {
  if (Round > HighRound && GameCounts()) HighRound = Round;
}

bool GameInProgress() { return GamesInProgress > 0; }

int RecordWithGameInProgress() {
  return GameInProgress() && GameCounts() && Round > HighRound ? Round : HighRound;
}

// The result is never below HighRound, so a second call changes nothing.
void RaiseRecordForGameInProgress() { HighRound = RecordWithGameInProgress(); }
