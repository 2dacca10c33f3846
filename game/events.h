// What happened in an update that a player notices, reported once where it
// happens and taken by whoever cares. The rules' own listeners (the score,
// the game's log, the teaching's last shot) take each event as it is
// reported; what is seen and felt of it beyond the picture (the sound, the
// pad's rumble) is the program's, which takes the pending events once per
// update. A screen's Update then reads as the rules, not as a list of
// effects, and a new listener touches no rule.
#pragma once
#include <cstdint>
#include <vector>

enum GameEventKind : uint8_t {
  EventTitleBegun,   // the title's cycle starts: its name spins in
  EventTitleLanded,  // the name lands
  EventQuiet,        // what sounds stops: the title gives way to something
  EventCityBegun,    // a city is set up, its fly-over about to start
  EventLaunch,       // a missile leaves the launcher
  EventFlightEnded,  // it struck the target, the ground or another building
  EventChoicesChanged,  // the options screen changed the volume or the rumble
};

enum FlightEnd : uint8_t { EndTarget, EndGround, EndBuilding };

struct GameEvent {
  GameEventKind Kind;
  FlightEnd Struck;  // a flight's end: what it struck
  bool Steered;      // a flight's end: steering keys were used in flight
  int Cost;          // a flight's end: missiles it cost
  float Where[3];    // a flight's end: where the missile was at its last step (a launch: where it left)
  float From[3];     // a flight's end: where that step began
  float Power;       // a launch: its charge, 0 to 1
};

struct GameEventsState {
  std::vector<GameEvent> Pending;  // reported since the program last presented them
};
extern GameEventsState GameEvents;

// The rules' listeners take it now; it waits in Pending for the program's.
void ReportEvent(const GameEvent& event);
void ReportEvent(GameEventKind kind);  // an event with nothing more to say
