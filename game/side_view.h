// The last flight seen from the side, for the assists: everything laid out
// along the line of fire (from the launcher towards the target) against
// height, so that a shot along that line, which from the launcher is drawn
// over the crosshair whether it fell short by a street or went over by a
// house, shows where it went at a glance.
#pragma once
#include <vector>

#include "game/teaching.h"

struct SidePoint {
  float Along;   // from the launcher towards the target, horizontal
  float Height;  // above the ground
};

struct SideView {
  std::vector<SidePoint> Path;  // the flight, from its launch to where it struck
  SidePoint Impact;
  float TargetNear, TargetFar;  // the target building's extent along the line
  float TargetHeight;
  float Far, Top;               // what the view must hold: 0 to Far along, 0 to Top high
};

// From the last shot, the launcher's position, and the target: its centre,
// its half depth along the line of fire and its height. A path point behind
// the launcher is put at the launcher.
SideView SideViewOf(const LastShotState& shot, const float* launcher, float targetX, float targetZ,
                    float targetHalfDepth, float targetHeight);
