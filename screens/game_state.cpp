#include "screens/game_state.h"

int Round;
int NumMissiles;
int Bonus;
int HighRound = 1;
int GamesInProgress;
float LaunchView[16];
float PlayerView[16];
float PlayerVec[3];

void RaiseRecord() {
  if (Round > HighRound) HighRound = Round;
}

bool GameInProgress() { return GamesInProgress > 0; }

int RecordWithGameInProgress() { return GameInProgress() && Round > HighRound ? Round : HighRound; }

void RaiseRecordForGameInProgress() { HighRound = RecordWithGameInProgress(); }
