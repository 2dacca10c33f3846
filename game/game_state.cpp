#include "game/game_state.h"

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

// Practice, and a game played again, reach no record.
static bool GameCounts() { return !Teaching.Practice && !GameKind.Replayed; }

void RaiseRecord() {
  if (Round > HighRound && GameCounts()) HighRound = Round;
}

bool GameInProgress() { return GamesInProgress > 0; }

int RecordWithGameInProgress() {
  return GameInProgress() && GameCounts() && Round > HighRound ? Round : HighRound;
}

void RaiseRecordForGameInProgress() { HighRound = RecordWithGameInProgress(); }
