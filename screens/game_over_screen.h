// A tumbling "Game Over" with the city reached, directly above the title
// screen; a Space release that follows a press seen here returns to it.
#pragma once
#include "screens/content.h"

class CGameOverScreen : public CContentBase {
 public:
  int SpaceHeld = 0;
  int FrameCount = 0;
  ~CGameOverScreen() override {}
  int Update() override;
  void Draw() override;
};
