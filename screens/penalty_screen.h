// "Penalty!!" for 50 frames above the fresh aiming screen that lies below it.
#pragma once
#include "screens/content.h"

class CPenaltyScreen : public CContentBase {
 public:
  int FrameCount = 0;
  ~CPenaltyScreen() override {}
  int Update() override;
  void Draw() override;
};
