/*
 * Settles a flight: EndFlight works out its cost, takes that from NumMissiles and reports the
 * event. GameOverAfterMiss reads what is left, so it belongs after EndFlight.
 */
#include "game/flight_end.h"

#include "game/game_state.h"
#include "game/teaching.h"

int FlightCost(FlightEnd struck, bool steered, bool practice) {
  if (practice) return 0;  // missiles without end
  switch (struck) {
    case EndTarget: return steered ? 1 : 0;
    case EndGround: return 1;
    case EndBuilding: return 2;
  }
  return 0;
}

bool GameOverAfterMiss() { return NumMissiles <= 0 && !Teaching.Practice; }

void EndFlight(FlightEnd struck, const float* where, const float* from) {
  GameEvent e = {};
  e.Kind = EventFlightEnded;
  e.Struck = struck;
  e.Steered = !Bonus;
  e.Cost = FlightCost(struck, e.Steered, Teaching.Practice);
  for (int i = 0; i < 3; i++) {
    e.Where[i] = where[i];
    e.From[i] = from[i];
  }
  // Spent before the report, because LogFlightEnd hashes the missiles left.
  NumMissiles -= e.Cost;
  ReportEvent(e);
}
