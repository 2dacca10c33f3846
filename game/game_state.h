// Game state shared by the screens. Who writes what: CGameScreen sets Round
// and awards NumMissiles; the flight spends missiles and sets Bonus; the
// fly-over builds LaunchView, the aiming screen turns it and launches into
// PlayerView and PlayerVec, the flight moves them.
#pragma once

// Round is the number of the city being played ("City 3" on its banner),
// counted from 1; the city itself, its buildings and its target, is the map
// City (world/city_map.h). The two names are the game's from the start.
extern int Round;          // current city number, 1 for the first city
extern int NumMissiles;    // missiles left, the one in flight included
extern int Bonus;          // the current flight has had no steering input
extern int HighRound;      // highest city reached; 1 until read from "state.dat"
extern int GamesInProgress;  // CGameScreen contents alive: a game is being played
extern float LaunchView[16];  // launcher camera-to-world, column-major
extern float PlayerView[16];  // missile camera-to-world
extern float PlayerVec[3];    // missile velocity, world units per frame

// How the game under way counts beyond its rules: one played again from a
// replay reaches no record and earns no hint.
struct GameKindState {
  bool Replayed;
};
extern GameKindState GameKind;

// What the hall of fame ranks a game by besides its city: targets hit with
// no steering, and missiles spent (the ground one, another building two, a
// steered hit one). Counted from the title's Space; practice counts nothing.
struct GameScoreState {
  int GreatShots;
  int MissilesSpent;
  int Launches;  // missiles launched: a game with none makes no entry
};
extern GameScoreState Score;

// Missiles awarded as a city begins: 3 up to city 4, 2 up to 12, then 1.
int MissileAward(int round);
// The score's listener: a launch counts, and a flight's end counts as a
// great shot or as the missiles it cost, unless in practice.
struct GameEvent;
void CountScore(const GameEvent& event);
// The city reached counts for the record: HighRound rises to Round. Run when
// a game's anchor stops being active, and once more at shut-down while a
// game is in progress, however the program ends.
void RaiseRecord();
void RaiseRecordForGameInProgress();
// What HighRound would be after RaiseRecordForGameInProgress, without changing it.
int RecordWithGameInProgress();
// A game is in progress while its anchor, CGameScreen, is alive: from Space on
// the title until the game ends, is abandoned, or the program stops. The
// title, the controls and the game-over screen are not part of one.
bool GameInProgress();
