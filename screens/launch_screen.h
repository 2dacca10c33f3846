// Aiming: the cursor keys turn the launcher (pitch about its own side axis,
// yaw about the world vertical, so it never rolls), holding Space charges,
// releasing it (or reaching full power) launches the missile along the line
// of sight and hands over to the flight.
#pragma once
#include "screens/content.h"

class CLaunchScreen : public CContentBase {
 public:
  float Power;    // launch power, 0.015 per charging frame
  int SpaceHeld;  // Space was down at the previous Update
  int Armed;      // charging allowed; off while a Space press from before is still held

  CLaunchScreen();
  ~CLaunchScreen() override {}
  int Update() override;
  void Draw() override;
  // A Space let go during a pause launches nothing: the charge keeps its
  // power and waits for the next press.
  void Resume() override { SpaceHeld = 0; }
};
