// What a flight's end costs, counted in missiles (the one in flight is still
// in NumMissiles until its flight ends): the target struck without touching
// a steering key nothing, and it is a great shot; the target after
// steering one; the ground one; any other building two. Practice costs
// nothing and counts nothing.
#pragma once
#include "game/events.h"

int FlightCost(FlightEnd struck, bool steered, bool practice);
// The flight ends: the missiles spent and the event reported, with where
// the missile was (where) and where its last step began (from).
void EndFlight(FlightEnd struck, const float* where, const float* from);
// After a flight that missed: no missile left ends the game, except in
// practice, whose missiles never run out.
bool GameOverAfterMiss();
