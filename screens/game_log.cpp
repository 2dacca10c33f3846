/*
 * Keeps one running hash per city: LogCityStart opens a new entry, and each LogFlightEnd mixes
 * into the last one, so the order of calls matters.
 */
#include "screens/game_log.h"

#include <cstring>

#include "screens/game_state.h"
#include "world/city_map.h"

std::vector<uint32_t> CityChecksums;

namespace {
// FNV-1a: the bytes of each value in turn, on the checksum of the city.
void Mix(const void* value, size_t size) {
  // With no city begun yet, a flight opens an entry itself, since back() needs a vector that is
  // not empty.
  if (CityChecksums.empty()) CityChecksums.push_back(2166136261u);
  uint32_t& h = CityChecksums.back();
  const unsigned char* bytes = static_cast<const unsigned char*>(value);
  for (size_t i = 0; i < size; i++) h = (h ^ bytes[i]) * 16777619u;
}
}  // namespace

void ForgetCityChecksums() { CityChecksums.clear(); }

void LogCityStart() {
  CityChecksums.push_back(2166136261u);
  const int32_t ints[2] = {Round, NumMissiles};
  const float target[2] = {City.TargetX, City.TargetZ};
  Mix(ints, sizeof ints);
  Mix(target, sizeof target);
}

void LogFlightEnd(const float* position) {
  const int32_t missiles = NumMissiles;
  Mix(position, 3 * sizeof(float));
  Mix(&missiles, sizeof missiles);
}
