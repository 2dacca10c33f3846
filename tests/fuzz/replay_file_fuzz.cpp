// libFuzzer target for the replay reader: any bytes are refused with a
// reason or read as a replay, never a crash and never a read past them; and
// a replay read, written again (in the current format, whatever it was
// read from) and read again is the same replay.
#include <cstdint>
#include <string>

#include "saves/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplayData replay;
  std::string why;
  if (!DecodeReplay(data, size, replay, &why)) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (replay.Timeline.size() > MaxReplayUpdates) __builtin_trap();
  const std::vector<unsigned char> again = EncodeReplay(replay);
  ReplayData back;
  if (!DecodeReplay(again.data(), again.size(), back, &why)) __builtin_trap();
  if (back.GameVersion != replay.GameVersion || back.Date != replay.Date || !SameRandom(back.Start, replay.Start) ||
      back.Timer != replay.Timer || back.Assists != replay.Assists || back.CityReached != replay.CityReached ||
      back.Checksums != replay.Checksums || back.Timeline != replay.Timeline ||
      back.Marks.size() != replay.Marks.size() || back.FormatVersion != ReplayVersionFor(replay))
    __builtin_trap();
  for (size_t i = 0; i < back.Marks.size(); i++)
    if (back.Marks[i].Update != replay.Marks[i].Update || back.Marks[i].Kind != replay.Marks[i].Kind ||
        back.Marks[i].Check != replay.Marks[i].Check)
      __builtin_trap();
  return 0;
}
