// The list of keys; pressing and releasing Space returns to the title.
#pragma once
#include "screens/content.h"

class CControlsScreen : public CContentBase {
 public:
  int SpaceHeld;  // Space as it was at construction, then at each Update
  CControlsScreen();
  ~CControlsScreen() override {}
  int Update() override;
  void Draw() override;
};
