// The command line. Without options the game starts as ever; each option
// is one of these, and anything else is a usage error.
//   quarvex --replay FILE     plays FILE in the window, then exits
//   quarvex --timedemo FILE [--size WxH]
//                             plays FILE with no window and no sound, as fast
//                             as it can, and prints how fast and whether it
//                             played as recorded
//   quarvex --export FILE OUT.gif [--city N] [--size WxH]
//                             draws FILE, or its city N, into an animated GIF
//   quarvex --hall            prints the hall of fame
//   quarvex --daily [YYYY-MM-DD]
//                             prints the day's seed and its first city's
//                             distance (today's, in UTC, unless said)
#pragma once
#include <string>

enum OptionsMode {
  PlayTheGame,
  ReplayInWindow,
  TimeDemo,
  ExportGif,
  HallListing,
  DailyListing,
  ShowHelp,
  ShowVersion,
  UsageError
};

struct Options {
  OptionsMode Mode;
  std::string File;
  std::string Problem;  // for UsageError: what was wrong
  std::string Out;      // --export: the GIF to write
  int City;             // --export --city: the one city wanted, 0 for all of them
  int Width;            // --size: the page drawn, 640 x 480 unless said
  int Height;
  int Day;  // --daily: the day given (20261218), 0 for today
};

// The sizes --size takes: from a quarter of the game's smallest picture to
// the largest desktop the game knows of.
constexpr int SmallestWidth = 160, SmallestHeight = 120, LargestWidth = 7680, LargestHeight = 4320;

Options ParseOptions(int argc, const char* const* argv);
constexpr const char* Usage =
    "usage: quarvex [--replay FILE | --timedemo FILE [--size WxH] | --export FILE OUT.gif [--city N] [--size WxH] | "
    "--hall | --daily [YYYY-MM-DD] | --help | --version]";


// A replay file read for an option; false, with why, when it cannot be played.
struct ReplayData;
bool ReadReplayOption(const std::string& path, ReplayData& replay, std::string* why);
