// The fly-over: the flashing word "Target" while the camera spirals from high
// above the target down to the launcher's pose, which it reaches exactly at
// frame 250. Space cuts it short. It builds LaunchView and hands over to the
// aiming screen.
#pragma once
#include "screens/content.h"

class CLevelIntroScreen : public CContentBase {
 public:
  int FrameCount = 0;

  ~CLevelIntroScreen() override {}
  int Update() override;
  void Draw() override;
};

void BuildLaunchView();  // the launcher 5 above the ground, StartDistance from the target, looking at it
