// A tumbling "Game Over" with the city reached, directly above the title
// screen; a Space release that follows a press seen here returns to it. An
// explained end (a first game, or the assists) first shows its cause, and
// says "Press Space" once "Game Over" has tumbled a while.
#pragma once
#include <memory>

#include "screens/content.h"

class CGameOverScreen : public CContentBase {
 public:
  int SpaceHeld = 0;
  int FrameCount = 0;
  std::unique_ptr<CContentBase> Cause;  // shown until its Update is done, before "Game Over"
  CGameOverScreen() = default;
  explicit CGameOverScreen(CContentBase* cause) : Cause(cause) {}
  ~CGameOverScreen() override {}
  int Update() override;
  void Draw() override;
};
