// The program from start-up to shut-down; main only calls this.
#pragma once
#include "saves/replay_file.h"
#include "saves/settings.h"

// The run as a whole: main thread only.
struct RunState {
  bool ReplayOnly;    // --replay: the loop ends once the replay has been played
  ReplayData Replay;  // that replay
  int RecordKept;     // the highest record saved (or found unsavable) so far
  int RecordRetryIn;  // iterations until a save another copy's lock held up is tried again
  bool AssistsKept;       // the assists as last saved: A on the title is kept at once, as the options are
  bool LessonsKept;       // the lessons learnt, as last saved
  bool SettingsKnown;     // quarvex.cfg was read (or missing) at start-up
  Settings SettingsBase;  // what it said then, or what this copy saved last: saves write what changed since
};
extern RunState Run;

// 0, or 1 when the game could not start or lost its display mode. With a
// replay file, plays it in the window and exits (1 when it cannot be read).
int RunQuarvex(const char* replayFile = nullptr);
