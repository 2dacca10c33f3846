// A replay: a whole game kept as where it started and the keys of every
// update, a few hundred bytes a minute. The game is deterministic (the
// cities come from the C library's random sequence, an update depends only
// on its keys, and drawing changes nothing), so that is enough to play it
// again exactly; a checksum for each city says where a replay made by
// another version departs.
//
// The file, all numbers least significant byte first:
//   "QVXR"                  magic
//   u16  format version     ReplayFormatVersion
//   u8   n, n bytes         the game's version, as text
//   i64  date               seconds since 1970, when the game began
//   u32  seed, u64 draws    the random sequence at the game's start
//   u32  timer              GlobalTimer at the game's start
//   u8   flags              bit 0: the assists were on
//   u16  city reached
//   u16  n, n x u32         a checksum for each city begun
//   u32  updates            how many updates the timeline holds
//   runs                    u8 keys, then the run's length (a LEB128 varint),
//                           until the runs add up to the updates
//   u32  check              FNV-1a of every byte before it
// Keys, one bit each: 0 Left, 1 Right, 2 Up, 3 Down, 4 Space, 5 Escape;
// bit 6 marks an update before which a pause ended (the game was told to
// resume there).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"

constexpr uint16_t ReplayFormatVersion = 1;
constexpr size_t MaxReplayBytes = 1 << 20;         // a day of play is well under this
constexpr uint32_t MaxReplayUpdates = 50u * 86400u;  // a day at 50 updates a second
constexpr int ReplayKeyBits = 6;
constexpr uint8_t ReplayResumed = 1 << 6;

struct ReplayData {
  std::string GameVersion;
  int64_t Date;
  RandomPosition Start;
  uint32_t Timer;
  bool Assists;
  int CityReached;
  std::vector<uint32_t> Checksums;
  std::vector<uint8_t> Timeline;  // one byte of keys for each update
};

// The file's bytes for a replay.
std::vector<unsigned char> EncodeReplay(const ReplayData& replay);
// A replay from bytes that may be anything: false, with why, for anything
// that is not a whole replay of this format version.
bool DecodeReplay(const unsigned char* data, size_t size, ReplayData& replay, std::string* why);
