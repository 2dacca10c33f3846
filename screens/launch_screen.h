// Aiming: the cursor keys turn the launcher (pitch about its own side axis,
// yaw about the world vertical, so it never rolls), holding Space charges,
// releasing it (or reaching full power) launches the missile along the line
// of sight and hands over to the flight. With the assists, it also shows
// the last shot that missed and the aim in numbers, and guards a charge
// against a Space meant to skip a fly-over that had just ended by itself;
// and the power is a number set in fine steps: Page Up and Page Down move
// it by half a per cent (held, they repeat), F fires at it, and a launch by
// Space makes its power the one set.
#pragma once
#include "core/keys.h"
#include "screens/content.h"

class CLaunchScreen : public CContentBase {
 public:
  float Power;    // launch power, 0.015 per charging frame
  int SpaceHeld;  // Space was down at the previous Update
  int Armed;      // charging allowed; off while a Space press from before is still held
  int GuardLeft;  // updates in which a first fresh Space press does not charge (the skip guard)
  bool HeldBack;  // the guard held a press back: "Press Space again" until the next press charges
  KeyEdges FineKeys;      // Page Up, Page Down and F, as this screen saw them
  KeyRepeats FineRepeat;  // Page Up and Page Down held: the power keeps stepping

  int ReviewLeft;  // a view of the last miss only, for so many updates; no aiming
  // afterFlyOver: the fly-over ended by itself just now. reviewFrames: only
  // shows the aim after the last miss, that long, taking no keys.
  explicit CLaunchScreen(bool afterFlyOver = false, int reviewFrames = 0);
  ~CLaunchScreen() override {}
  int Update() override;
  void Draw() override;
  // A Space let go during a pause launches nothing: the charge keeps its
  // power and waits for the next press.
  void Resume() override { SpaceHeld = 0; }
};
