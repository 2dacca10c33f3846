// The replays kept beside the game, in "replays/": written privately and
// linked into place under a name nobody has, the newest KeptReplays kept
// and every one the hall of fame shows, whatever its age.
#pragma once
#include <string>
#include <vector>

#include "saves/replay_file.h"

struct ReplayFolderState {
  std::string Path;       // "replays" beside the game; tests use a folder of their own
  std::string LastSaved;  // the name of the replay this copy saved last: R's game
};
extern ReplayFolderState ReplayFolder;

constexpr int KeptReplays = 50;

// Whether name is one the game gives a replay: "2026-12-16-171502.qvr",
// perhaps with "-2" and on before the dot.
bool ReplayName(const char* name);
// The replays in the folder, oldest first by the date inside each (a name
// is in local time, which a clock once wrong or a change of time zone
// orders wrongly), a replay that cannot be read first.
std::vector<std::string> ReplaysInFolder();
// The game played last: the one this copy saved last, while it is there,
// else the newest in the folder.
bool LoadLastReplay(ReplayData& replay, std::string* why);
// Saves a replay in the folder under a name from its date, privately and
// moved into place, then removes the oldest beyond KeptReplays: never the
// one just saved, never one the hall of fame names (in this copy or in
// "hall.txt" as it is on disk), and none at all when "hall.txt" cannot be
// read. name, when given, gets the file's name.
bool SaveReplay(const ReplayData& replay, std::string* why, std::string* name = nullptr);
// A replay in the folder by its file name.
bool LoadReplayNamed(const std::string& name, ReplayData& replay, std::string* why);
