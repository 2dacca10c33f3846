#include "game/events.h"

#include "game/daily.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "game/teaching.h"

GameEventsState GameEvents;

void ReportEvent(const GameEvent& event) {
  CountScore(event);
  NoteDailyEvent(event);  // after the score: the try keeps what it counts
  LogEvent(event);
  TeachFromEvent(event);
  GameEvents.Pending.push_back(event);
}

void ReportEvent(GameEventKind kind) {
  GameEvent event = {};
  event.Kind = kind;
  ReportEvent(event);
}
