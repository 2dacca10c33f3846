// The replays kept beside the game, in "replays/": written privately and
// linked into place under a name nobody has, the newest KeptReplays kept
// and every one the hall of fame shows, whatever its age.
#pragma once
#include <string>
#include <vector>

#include "saves/replay_file.h"

struct ReplayFolderState {
  std::string Path;  // "replays" beside the game; tests use a folder of their own
};
extern ReplayFolderState ReplayFolder;

constexpr int KeptReplays = 50;

// Whether name is one the game gives a replay: "2026-12-16-171502.qvr",
// perhaps with "-2" and on before the dot.
bool ReplayName(const char* name);
// The replays in the folder, oldest first (their names sort by date).
std::vector<std::string> ReplaysInFolder();
// The newest replay in the folder.
bool LoadLastReplay(ReplayData& replay, std::string* why);
// Saves a replay in the folder under a name from its date, privately and
// moved into place, then removes the oldest beyond KeptReplays.
// The hall of fame's replays are kept whatever their age. name, when given,
// gets the file's name.
bool SaveReplay(const ReplayData& replay, std::string* why, std::string* name = nullptr);
// A replay in the folder by its file name.
bool LoadReplayNamed(const std::string& name, ReplayData& replay, std::string* why);
