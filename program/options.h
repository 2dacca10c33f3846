// The command line. Without options the game starts as ever; each option
// is one of these, and anything else is a usage error.
//   quarvex --replay FILE     plays FILE in the window, then exits
//   quarvex --timedemo FILE   plays FILE with no window and no sound, as fast
//                             as it can, and prints how fast and whether it
//                             played as recorded
#pragma once
#include <string>

enum OptionsMode { PlayTheGame, ReplayInWindow, TimeDemo, UsageError };

struct Options {
  OptionsMode Mode;
  std::string File;
  std::string Problem;  // for UsageError: what was wrong
};

Options ParseOptions(int argc, const char* const* argv);
constexpr const char* Usage = "usage: quarvex [--replay FILE | --timedemo FILE]";

// A replay file read for an option; false, with why, when it cannot be played.
struct ReplayData;
bool ReadReplayOption(const std::string& path, ReplayData& replay, std::string* why);

// --timedemo: the replay played through the real game into 640 x 480 memory
// pages; prints frames, seconds and frames a second, and whether it played
// as recorded. 0 when it did, 1 when it departs or cannot be read.
int RunTimeDemo(const std::string& path);
