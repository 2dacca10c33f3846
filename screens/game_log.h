// A checksum for each city of the game under way, of the state that decides
// how it goes on: the city, the missiles and the target as it starts, and
// where each flight ended with the missiles left. A replay keeps them, and
// a replay played back makes them again, so it can say in which city it
// departs from the game it recorded.
#pragma once
#include <cstdint>
#include <vector>

extern std::vector<uint32_t> CityChecksums;  // one per city begun, in order

void ForgetCityChecksums();  // a new game
void LogCityStart();         // Round, NumMissiles and the target, as a city begins
void LogFlightEnd(const float* position);  // where a flight ended, and NumMissiles after it
