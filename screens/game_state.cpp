#include "screens/game_state.h"

int Round;
int NumMissiles;
int Bonus;
int HighRound = 1;
float LaunchView[16];
float PlayerView[16];
float PlayerVec[3];
