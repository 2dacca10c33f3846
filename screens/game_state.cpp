/*
 * Holds the game's shared state and works out the record, which nothing here ever lowers.
 */
#include "screens/game_state.h"

#include "screens/teaching.h"

int Round;
int NumMissiles;
int Bonus;
int HighRound = 1;
int GamesInProgress;
float LaunchView[16];
float PlayerView[16];
float PlayerVec[3];

// Practice reaches no record.
void RaiseRecord() {
  if (Round > HighRound && !Teaching.Practice) HighRound = Round;
}

bool GameInProgress() { return GamesInProgress > 0; }

int RecordWithGameInProgress() {
  // Round keeps its value after a game ends, so it counts only while one is under way.
  return GameInProgress() && !Teaching.Practice && Round > HighRound ? Round : HighRound;
}

void RaiseRecordForGameInProgress() { HighRound = RecordWithGameInProgress(); }
