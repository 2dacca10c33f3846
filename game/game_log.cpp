/*
 * Folds a game's deciding moments into 32-bit hashes as events arrive. Each city start opens a
 * running checksum that its flight ends extend. Each moment also gets a mark hashed from a fresh
 * start, so a mark does not depend on the ones before it.
 */
#include "game/game_log.h"

#include <cstring>

#include "game/events.h"
#include "game/game_state.h"
#include "world/city_map.h"

std::vector<uint32_t> CityChecksums;
std::vector<GameMark> GameMarks;

namespace {
// FNV-1a: the bytes of each value in turn.
void Mix(uint32_t& h, const void* value, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(value);
  for (size_t i = 0; i < size; i++) h = (h ^ bytes[i]) * 16777619u;
}
void MixCity(const void* value, size_t size) {
  // Without a city begun, back() would be called on an empty vector, so a checksum is opened
  // first.
  if (CityChecksums.empty()) CityChecksums.push_back(2166136261u);
  Mix(CityChecksums.back(), value, size);
}
}  // namespace

void LogEvent(const GameEvent& e) {
  if (e.Kind == EventCityBegun) LogCityStart();
  if (e.Kind == EventFlightEnded) LogFlightEnd(e.Where);
}

void ForgetCityChecksums() {
  CityChecksums.clear();
  GameMarks.clear();
}

void LogCityStart() {
  CityChecksums.push_back(2166136261u);
  const int32_t ints[2] = {Round, NumMissiles};
  const float target[2] = {City.TargetX, City.TargetZ};
  MixCity(ints, sizeof ints);
  MixCity(target, sizeof target);
  uint32_t mark = 2166136261u;
  // The layout goes into the mark only; the city's checksum takes the numbers and the target.
  const uint32_t layout = City.Fingerprint();
  Mix(mark, ints, sizeof ints);
  Mix(mark, &layout, sizeof layout);
  GameMarks.push_back({MarkCityStart, mark});
}

void LogFlightEnd(const float* position) {
  const int32_t missiles = NumMissiles;
  MixCity(position, 3 * sizeof(float));
  MixCity(&missiles, sizeof missiles);
  uint32_t mark = 2166136261u;
  Mix(mark, position, 3 * sizeof(float));
  Mix(mark, &missiles, sizeof missiles);
  GameMarks.push_back({MarkFlightEnd, mark});
}
