// A replay: a whole game kept as where it started and the keys of every
// update, a few hundred bytes a minute. The game is deterministic (the
// cities come from the game's own random sequence, an update depends only
// on its keys, and drawing changes nothing), so that is enough to play it
// again exactly; a checksum for each city, and a mark for each city's start
// and each flight's end, say where a replay that does not play as recorded
// departs.
//
// The file, all numbers least significant byte first:
//   "QVXR"                  magic
//   u16  format version     ReplayFormatVersion
//   u8   n, n bytes         the game's version, as text
//   i64  date               seconds since 1970, when the game began
//   31 x u32, u8 front      the random sequence's whole state at the game's start
//   u32  timer              GlobalTimer at the game's start
//   u8   flags              bit 0: the assists were on; bit 1: a first game;
//                           bit 2: a day's cities; bit 3: not the day's try
//   u32  day                only with bit 2: the day, as YYYYMMDD (20261218)
//   u16  city reached
//   u16  n, n x u32         a checksum for each city begun
//   u32  n, n x (u32 update, u8 kind, u32 check)
//                           the marks: after how many updates each happened,
//                           0 a city begun, 1 a flight ended, and its check
//   u32  updates            how many updates the timeline holds
//   runs                    u16 keys, then the run's length (a LEB128 varint),
//                           until the runs add up to the updates
//   u32  check              FNV-1a of every byte before it
// Keys, one bit each: 0 Left, 1 Right, 2 Up, 3 Down, 4 Space, 5 Escape,
// 6 Page Up, 7 Page Down, 8 F (the assists' power in fine steps); bit 15
// marks an update before which a pause ended (the game was told to resume
// there).
//
// Format version 4 is the one above. Version 3 is the same without the day
// and its flags: a game that is not a day's cities is still written in it,
// so that the versions before the day's cities play it.
//
// Format version 2 kept the keys of a run in one byte: bits 0 to 5 as
// above, and bit 6 for the resume. It is still read.
//
// Format version 1 (the first release) kept the C library's seed (u32) and
// the draws taken since it (u64) in place of the state, and had no marks.
// It is still read: the state is made by seeding and jumping ahead by the
// draws, which takes the same short time whatever their number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"

constexpr uint16_t ReplayFormatVersion = 4;
constexpr uint16_t ReplayKeysFormatVersion = 3;  // the keys in two bytes, no day
constexpr uint16_t ReplayFirstFormatVersion = 1;   // seed and draws, no marks
constexpr uint16_t ReplayByteKeysFormatVersion = 2;  // the state and marks, the keys in a byte
constexpr size_t MaxReplayBytes = 1 << 20;         // a day of play is well under this
constexpr uint32_t MaxReplayUpdates = 50u * 86400u;  // a day at 50 updates a second
constexpr int ReplayKeyBits = 9;
constexpr uint16_t ReplayResumed = 1 << 15;

struct ReplayMark {
  uint32_t Update;  // how many updates of the timeline had run when it happened
  uint8_t Kind;     // 0 a city begun, 1 a flight ended
  uint32_t Check;
};

struct ReplayData {
  uint16_t FormatVersion;  // the file's; a replay is written in 4 for a day's cities, else in 3
  std::string GameVersion;
  int64_t Date;
  RandomState Start;
  uint32_t Timer;
  bool Assists;
  bool FirstGame = false;  // begun before the first game's lessons were learnt
  int Day = 0;             // a day's cities: which day's (20261218); 0 for any other game
  bool DailyRetry = false;  // a day's cities played again after the day's try
  int CityReached;
  std::vector<uint32_t> Checksums;
  std::vector<ReplayMark> Marks;   // none in a file of the first format
  std::vector<uint16_t> Timeline;  // the keys of each update
};

// The format version a replay is written in: 4 for a day's cities, else 3.
uint16_t ReplayVersionFor(const ReplayData& replay);
// The file's bytes for a replay.
std::vector<unsigned char> EncodeReplay(const ReplayData& replay);
// A replay from bytes that may be anything: false, with why, for anything
// that is not a whole replay of a format version this game reads. It takes
// time in proportion to the bytes, whatever numbers they hold.
bool DecodeReplay(const unsigned char* data, size_t size, ReplayData& replay, std::string* why);
// The date the game began, from the head of a replay of any format version
// (its first 4 + 2 + 1 + 255 + 8 bytes are enough); false when it has none.
constexpr size_t ReplayHeadBytes = 4 + 2 + 1 + 255 + 8;
bool ReplayDateIn(const unsigned char* data, size_t size, int64_t& date);
