/*
 * Turns a ReplayData into the bytes of a replay and reads them back. EncodeReplay appends the
 * fields in a fixed order and ends with a checksum of what it wrote; DecodeReplay checks size,
 * magic and checksum first, then takes the fields in that same order, branching where older
 * formats differ. The order is written out by hand on both sides, so a change to one must be
 * matched in the other. ReplayDateIn needs only the head of a file and so checks no checksum.
 */
#include "saves/replay_file.h"

#include <cstring>

#include "core/calendar.h"

namespace {

const char Magic[4] = {'Q', 'V', 'X', 'R'};

uint32_t Fnv(const unsigned char* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; i++) h = (h ^ data[i]) * 16777619u;
  return h;
}

void Put(std::vector<unsigned char>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC, 0x02.
void PutVarint(std::vector<unsigned char>& out, uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<unsigned char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<unsigned char>(value));
}

// Reads from the bytes of a file, refusing to run past their end.
struct Reader {
  const unsigned char* Data;
  size_t Size;
  // Must not be beyond Size: Get subtracts it from Size, and an unsigned difference would wrap to
  // a huge number and let the read through.
  size_t At;
  // When too few bytes are left, both value and At stay as they were.
  bool Get(uint64_t& value, int bytes) {
    if (Size - At < static_cast<size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; i++) value |= static_cast<uint64_t>(Data[At + i]) << (8 * i);
    At += bytes;
    return true;
  }
  bool Varint(uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      if (At >= Size) return false;
      const unsigned char b = Data[At++];
      // The fifth byte supplies bits 28 to 31, so only its low four bits fit. If its top bit asks
      // for a sixth byte, the loop ends and the number is refused below.
      if (shift == 28 && (b & 0x70)) return false;  // beyond 32 bits
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

bool Fail(std::string* why, const std::string& what) {
  if (why) *why = what;
  return false;
}

}  // namespace

// A day's cities are format 4, which adds the day; any other game stays in
// format 3, which every version since reads.
uint16_t ReplayVersionFor(const ReplayData& r) { return r.Day != 0 ? ReplayFormatVersion : ReplayKeysFormatVersion; }

std::vector<unsigned char> EncodeReplay(const ReplayData& r) {
  std::vector<unsigned char> out(Magic, Magic + 4);
  Put(out, ReplayVersionFor(r), 2);
  // The length is stored in one byte, so a longer text is cut to its first 255 bytes.
  const size_t versionBytes = r.GameVersion.size() < 255 ? r.GameVersion.size() : 255;
  Put(out, versionBytes, 1);
  out.insert(out.end(), r.GameVersion.begin(), r.GameVersion.begin() + static_cast<long>(versionBytes));
  Put(out, static_cast<uint64_t>(r.Date), 8);
  for (uint32_t word : r.Start.Words) Put(out, word, 4);
  Put(out, static_cast<uint64_t>(r.Start.Front), 1);
  Put(out, r.Timer, 4);
  // The retry bit is written only together with the day bit, because DecodeReplay refuses it
  // alone. A first game with assists on a day's cities gives 1 + 2 + 4 = 7.
  Put(out, (r.Assists ? 1 : 0) | (r.FirstGame ? 2 : 0) | (r.Day != 0 ? 4 : 0) | (r.Day != 0 && r.DailyRetry ? 8 : 0), 1);
  if (r.Day != 0) Put(out, static_cast<uint32_t>(r.Day), 4);
  Put(out, static_cast<uint16_t>(r.CityReached), 2);
  Put(out, r.Checksums.size(), 2);
  for (uint32_t c : r.Checksums) Put(out, c, 4);
  Put(out, r.Marks.size(), 4);
  for (const ReplayMark& m : r.Marks) {
    Put(out, m.Update, 4);
    Put(out, m.Kind, 1);
    Put(out, m.Check, 4);
  }
  Put(out, r.Timeline.size(), 4);
  // Equal neighbours become one run: keys 5, 5, 5, 2 are written as 5 with length 3, then 2 with
  // length 1. A run is at least 1, so i always advances.
  for (size_t i = 0; i < r.Timeline.size();) {
    size_t run = 1;
    while (i + run < r.Timeline.size() && r.Timeline[i + run] == r.Timeline[i]) run++;
    Put(out, r.Timeline[i], 2);
    PutVarint(out, static_cast<uint32_t>(run));
    i += run;
  }
  // The sum is worked out before Put appends it, so it covers everything but itself.
  Put(out, Fnv(out.data(), out.size()), 4);
  return out;
}

bool ReplayDateIn(const unsigned char* data, size_t size, int64_t& date) {
  if (size < 7 || std::memcmp(data, Magic, 4) != 0) return false;
  Reader in{data, size, 7 + static_cast<size_t>(data[6])};  // past the magic, the format and the version's text
  uint64_t value = 0;
  // The version's length may point past a short head, so the position is tested before Get
  // subtracts with it.
  if (in.At > size || !in.Get(value, 8)) return false;
  date = static_cast<int64_t>(value);
  return true;
}

// r is filled as the parse goes, so after a false return it may hold part of a replay.
bool DecodeReplay(const unsigned char* data, size_t size, ReplayData& r, std::string* why) {
  r = ReplayData{};
  auto known = [](uint64_t v) {
    return v == ReplayFormatVersion || v == ReplayKeysFormatVersion || v == ReplayByteKeysFormatVersion ||
           v == ReplayFirstFormatVersion;
  };
  if (size > MaxReplayBytes) return Fail(why, "it is too large to be a replay");
  if (size < 4 || std::memcmp(data, Magic, 4) != 0) return Fail(why, "it is not a replay of this game");
  if (size < 8 || Fnv(data, size - 4) != (data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 |
                                          static_cast<uint32_t>(data[size - 1]) << 24)) {
    // With the checksum wrong, the version is still looked at, so that an unknown format is
    // reported as such and not as damage.
    Reader version{data, size, 4};
    uint64_t v = 0;
    if (version.Get(v, 2) && !known(v))
      return Fail(why, "it is a replay of another format (version " + std::to_string(v) + ")");
    return Fail(why, "it is damaged or cut short");
  }
  // The reader ends before the checksum, so no field can run into it and the timeline must finish
  // exactly there.
  Reader in{data, size - 4, 4};
  uint64_t v = 0, n = 0;
  if (!in.Get(v, 2)) return Fail(why, "it is cut short");
  if (!known(v)) return Fail(why, "it is a replay of another format (version " + std::to_string(v) + ")");
  r.FormatVersion = static_cast<uint16_t>(v);
  if (!in.Get(n, 1) || in.Size - in.At < n) return Fail(why, "it is cut short");
  r.GameVersion.assign(reinterpret_cast<const char*>(data + in.At), n);
  in.At += n;
  uint64_t date;
  if (!in.Get(date, 8)) return Fail(why, "it is cut short");
  if (v == ReplayFirstFormatVersion) {
    uint64_t seed, draws;
    if (!in.Get(seed, 4) || !in.Get(draws, 8)) return Fail(why, "it is cut short");
    r.Start = RandomFromSeed(static_cast<unsigned int>(seed));
    SkipRandom(r.Start, draws);  // a jump, as quick for any number
  } else {
    for (uint32_t& word : r.Start.Words) {
      uint64_t w;
      if (!in.Get(w, 4)) return Fail(why, "it is cut short");
      word = static_cast<uint32_t>(w);
    }
    uint64_t front;
    if (!in.Get(front, 1)) return Fail(why, "it is cut short");
    if (front >= RandomWords) return Fail(why, "its random sequence does not add up");
    r.Start.Front = static_cast<int>(front);
  }
  uint64_t timer, flags, day = 0, city, count;
  if (!in.Get(timer, 4) || !in.Get(flags, 1)) return Fail(why, "it is cut short");
  // Each format allows only the flags it defines: the day bit in a version 3 file is refused.
  const uint64_t knownFlags = v == ReplayFormatVersion ? 15u : v == ReplayKeysFormatVersion ? 3u : 1u;
  if ((flags & ~knownFlags) || ((flags & 8) && !(flags & 4)))
    return Fail(why, "it holds settings this game does not know");
  if ((flags & 4) && !in.Get(day, 4)) return Fail(why, "it is cut short");
  if ((flags & 4) && !ParseDay(DayText(static_cast<int>(day % 100000000)), r.Day))
    return Fail(why, "its day is no day");
  if (!in.Get(city, 2) || !in.Get(count, 2)) return Fail(why, "it is cut short");
  if (in.Size - in.At < count * 4) return Fail(why, "it is cut short");
  r.Date = static_cast<int64_t>(date);
  r.Timer = static_cast<uint32_t>(timer);
  r.Assists = (flags & 1) != 0;
  r.FirstGame = (flags & 2) != 0;
  r.DailyRetry = (flags & 8) != 0;
  r.CityReached = static_cast<int>(city);
  for (uint64_t i = 0; i < count; i++) {
    uint64_t c = 0;
    in.Get(c, 4);  // there is room: checked above
    r.Checksums.push_back(static_cast<uint32_t>(c));
  }
  if (v != ReplayFirstFormatVersion) {
    uint64_t marks;
    // A mark takes 9 bytes, so 20 bytes left allow at most 2. Testing this before the reserve
    // keeps a false count from claiming memory.
    if (!in.Get(marks, 4) || (in.Size - in.At) / 9 < marks) return Fail(why, "it is cut short");
    r.Marks.reserve(marks);
    for (uint64_t i = 0; i < marks; i++) {
      uint64_t update = 0, kind = 0, check = 0;
      in.Get(update, 4);  // there is room: checked above
      in.Get(kind, 1);
      in.Get(check, 4);
      if (kind > 1) return Fail(why, "it holds marks this game does not know");
      // Marks may share an update but never go back, which is why checking the last one against
      // the timeline's length is enough at the end.
      if (!r.Marks.empty() && update < r.Marks.back().Update) return Fail(why, "its marks do not add up");
      r.Marks.push_back({static_cast<uint32_t>(update), static_cast<uint8_t>(kind), static_cast<uint32_t>(check)});
    }
  }
  uint64_t updates;
  if (!in.Get(updates, 4)) return Fail(why, "it is cut short");
  // A run of a few bytes can stand for millions of updates, so the file's size does not bound the
  // timeline; this limit does, before memory is reserved.
  if (updates > MaxReplayUpdates) return Fail(why, "its game is longer than any game");
  r.Timeline.reserve(updates);
  while (r.Timeline.size() < updates) {
    uint64_t keys;
    uint32_t run;
    const bool byteKeys = v < ReplayKeysFormatVersion;  // the first two formats: six keys and the resume in a byte
    if (!in.Get(keys, byteKeys ? 1 : 2) || !in.Varint(run)) return Fail(why, "it is cut short");
    // Moves the old resume bit to its present place, 0x41 becoming 0x8001. In the two-byte formats
    // bit 6 is a key and must stay.
    if (byteKeys && (keys & 0x40)) keys = (keys & 0x3F) | ReplayResumed;
    if (keys & ~static_cast<uint64_t>(((1 << (byteKeys ? 6 : ReplayKeyBits)) - 1) | ReplayResumed))
      return Fail(why, "it holds keys this game does not know");
    // An empty run would add nothing, and a long one would overshoot: with 8 of 10 updates read, a
    // run of 3 is refused. The subtraction cannot wrap while the loop's condition holds.
    if (run == 0 || run > updates - r.Timeline.size()) return Fail(why, "its timeline does not add up");
    r.Timeline.insert(r.Timeline.end(), run, static_cast<uint16_t>(keys));
  }
  if (in.At != in.Size) return Fail(why, "it has bytes after its timeline");
  // A mark may fall right after the last update: with 100 updates, 100 is accepted and 101 is not.
  if (!r.Marks.empty() && r.Marks.back().Update > updates) return Fail(why, "its marks do not add up");
  return true;
}
