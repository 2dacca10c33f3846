// Every game recorded, and a recorded game played again. A game is recorded
// from the Space on the title that starts it to its end, however it ends:
// where the random sequence and the frame counter stood, and the keys of
// every update (pauses are not part of it, only where a pause ended). At
// its end the replay goes to "replays/" beside the game. R on the title
// plays the last one again through the real contents, with the recorded
// keys in place of the player's: holding F runs it four times as fast,
// Escape leaves it and P pauses it. Practice is not recorded, and a game
// played again counts for nothing.
#pragma once
#include <string>

#include "core/keys.h"
#include "saves/replay_file.h"
#include "saves/replay_folder.h"

struct ReplayState {
  bool Recording;
  ReplayData Recorded;  // the game under way, so far
  bool ResumePending;   // a pause ended since the last update recorded
  bool Playing;
  ReplayData Played;
  size_t Next;             // the next update of Played's timeline
  size_t MarksTaken;       // of GameMarks, those already recorded or checked
  size_t NextMark;         // the next of Played's marks that playing must make
  int DepartedCity;        // where a mark showed the game going another way; 0 while it has not
  RandomState LiveRandom;  // the live game's sequence, put back after playing
  bool LiveAssists;
  KeyEdges Viewer;            // R and Escape, seen before the recorded keys take their place
  bool ViewerLeft;            // Escape during playing: what was played so far is all there is
  std::string Verdict;     // what the last playing found, shown a while on a screen of its own
  size_t VerdictBreak;     // where its second line begins
  int VerdictLeft;
  bool Demo;               // the one playing is the title's demo: any key ends it
  bool HoldTitle;          // a key ended a demo: the title waits until every key is up
  int IdleFrames;          // on the title with no key down
};
extern ReplayState Replays;

constexpr int VerdictFrames = 200;
constexpr int DemoAfterFrames = 3000;  // a minute on the title with no key

// The main loop's calls around the active content's Update. Before it:
// on the title, R starts playing the last replay (true, with action the
// push of the game); while playing, the recorded keys replace the game's;
// while recording, the keys are taken down. After the stack change: a game
// just begun starts being recorded (before is where the random sequence and
// timer stood before that Update), one just ended is saved, and playing
// ends with the recorded game: then it returns true, and an Escape still
// down is no press on the title.
// While paused it only watches the viewer's keys and returns true: no update.
bool ReplayBeforeUpdate(int& action, bool paused);
// A departure is found as it happens: each city's layout as it begins and
// each flight's end are checked against the recording's marks, and playing
// stops at the first that differs or that does not come when it came.
bool ReplayAfterUpdate(bool wasInGame, const RandomState& before, unsigned int timerBefore);
void ReplayNoteResume();   // a pause ended: the next update recorded says so
bool ReplayPlaying();
int ReplayUpdatesPerFrame(bool viewerFast);  // 4 while playing with the viewer's F held, else 1
void DrawReplayMarks();       // "Replay" ("Demo") while playing; the verdict after
bool ReplayVerdictShown();    // the verdict has the screen to itself: nothing else is drawn
// The verdict on a replay that departs in the city: that it was recorded by
// another version, when Played was, else that it is damaged or the game
// changed; on stderr, and on its own screen for a while.
void SayReplayDeparts(int city);
// The game ends however it ends (quit, close button, signal): the game under
// way is saved as it stands.
void FinishRecording();
void ResetReplays(const char* folder);

// Starts playing a replay from the title (tests call it too).
void StartPlayback(const ReplayData& replay);
