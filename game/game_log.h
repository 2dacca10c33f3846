// What a replay holds the game to. A checksum for each city of the game
// under way, of the state that decides how it goes on: the city, the
// missiles and the target as it starts, and where each flight ended with
// the missiles left. And a mark for each moment that can be checked as it
// happens: a city begun (its whole layout with the missiles) and a flight
// ended (where, with the missiles left). A replay keeps both, and one played
// back makes them again, so it can say where it departs from the game it
// recorded, at the moment it does.
#pragma once
#include <cstdint>
#include <vector>

enum GameMarkKind : uint8_t { MarkCityStart = 0, MarkFlightEnd = 1 };
struct GameMark {
  uint8_t Kind;
  uint32_t Check;
};

extern std::vector<uint32_t> CityChecksums;  // one per city begun, in order
extern std::vector<GameMark> GameMarks;      // every mark of the game, in order

struct GameEvent;
void LogEvent(const GameEvent& event);  // the log's listener: a city begun, a flight ended
void ForgetCityChecksums();  // a new game: no checksums and no marks
void LogCityStart();         // Round, NumMissiles and the city, as it begins
void LogFlightEnd(const float* position);  // where a flight ended, and NumMissiles after it
