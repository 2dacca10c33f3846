// Flight: the camera rides on the missile. Every frame the cursor keys turn
// the velocity, gravity pulls it down by 0.01, the missile's axes are rebuilt
// from it, and the step from the old to the new position is tested against
// the city. The flight ends on the target, a wrong building or the ground.
#pragma once
#include "screens/content.h"

class CGuideScreen : public CContentBase {
 public:
  ~CGuideScreen() override {}
  int Update() override;
  void Draw() override;
  void Enter() override;  // a fresh flight earns the bonus until a key is touched
};

float SteeringRate(int round);  // pitch degrees per frame by city
