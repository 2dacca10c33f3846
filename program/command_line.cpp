/*
 * Turns the program's arguments into one Options value and loads the replay file that such an
 * option names. ParseOptions picks a mode from the first argument, then reads what that mode
 * takes; the first problem found ends the parsing with a UsageError carrying the message. Nothing
 * is opened while parsing, so a bad path shows up only when ReadReplayOption reads and decodes the
 * file.
 */
#include "program/command_line.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "game/daily.h"
#include "platform/file_read.h"
#include "saves/replay_file.h"

namespace {

// Digits only, no sign or space, and not too many to hold.
bool ParseWhole(const std::string& text, int& value) {
  // Six digits at most keep std::stoi within int: 999999 passes, while 1000000 is refused before
  // the conversion could throw.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return true;
}

// "1440x1080": true with both numbers when each is within limits.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  // The split is at the first x, so in "640x480x2" the second part is "480x2", which ParseWhole
  // refuses. An empty side, as in "x480", fails too.
  if (x == std::string::npos || !ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
  if (w < SmallestWidth || w > LargestWidth || h < SmallestHeight || h > LargestHeight) return false;
  width = w;
  height = h;
  return true;
}

Options Refused(const std::string& problem) { return {UsageError, "", problem, "", 0, 640, 480, 0}; }

}  // namespace

// Only argv[1] chooses the mode, so "--size 320x240 --timedemo FILE" is refused as an unknown
// option.
Options ParseOptions(int argc, const char* const* argv) {
  Options o = {PlayTheGame, "", "", "", 0, 640, 480, 0};
  if (argc <= 1) return o;
  const std::string option = argv[1];
  if (option == "--daily") {  // today's, or the day given
    if (argc > 3) return Refused(std::string("unexpected ") + argv[3]);
    if (argc == 3 && !ParseDay(argv[2], o.Day))
      return Refused(std::string("--daily wants a day as YYYY-MM-DD from 1970-01-01, not ") + argv[2]);
    o.Mode = DailyListing;
    return o;
  }
  const struct {
    const char* word;
    OptionsMode mode;
  } alone[] = {{"--hall", HallListing}, {"--help", ShowHelp}, {"-h", ShowHelp}, {"--version", ShowVersion}};
  for (const auto& a : alone)
    if (option == a.word) {
      if (argc > 2) return Refused(std::string("unexpected ") + argv[2]);
      o.Mode = a.mode;
      return o;
    }
  if (option == "--replay") o.Mode = ReplayInWindow;
  else if (option == "--timedemo") o.Mode = TimeDemo;
  else if (option == "--export") o.Mode = ExportGif;
  else return Refused("unknown option " + option);
  if (argc < 3) return Refused(option + " needs a replay file");
  o.File = argv[2];
  int next = 3;
  if (o.Mode == ExportGif) {
    if (argc < 4) return Refused("--export needs the GIF to write after the replay file");
    o.Out = argv[3];
    next = 4;
  }
  // Needs its own flag, since a size given as 640x480 looks the same as the default.
  bool sized = false;
  for (; next < argc; next++) {
    const std::string word = argv[next];
    const bool known = word == "--size" || (word == "--city" && o.Mode == ExportGif);
    if (o.Mode == ReplayInWindow || !known) return Refused("unexpected " + word);
    if (next + 1 >= argc) return Refused(word + " needs a value");
    // Steps onto the value, so the loop's own increment lands on the word after it.
    const std::string value = argv[++next];
    if (word == "--size") {
      if (sized) return Refused("--size given twice");
      sized = true;
      if (!ParseSize(value, o.Width, o.Height))
        return Refused("--size wants WIDTHxHEIGHT from " + std::to_string(SmallestWidth) + "x" +
                       std::to_string(SmallestHeight) + " to " + std::to_string(LargestWidth) + "x" +
                       std::to_string(LargestHeight) + ", not " + value);
    } else {
      // City doubles as the mark that it was given: 0 means all cities and is refused as a value.
      if (o.City) return Refused("--city given twice");
      if (!ParseWhole(value, o.City) || o.City < 1) return Refused("--city wants a city number from 1, not " + value);
    }
  }
  return o;
}

bool ReadReplayOption(const std::string& path, ReplayData& replay, std::string* why) {
  std::vector<unsigned char> bytes;
  const ReadFileStatus status = ReadRegularFileOrSay(path.c_str(), MaxReplayBytes, false, bytes, why);
  if (status == FileMissing) Say(why, path + " does not exist");
  if (status != FileRead) return false;
  std::string problem;
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, &problem)) {
    Say(why, path + ": " + problem);
    return false;
  }
  return true;
}
