// The list of keys; pressing and releasing Space returns to the title. K
// again turns to a second page, every other key the game takes, and back.
#pragma once
#include "screens/content.h"

class CControlsScreen : public CContentBase {
 public:
  int SpaceHeld;  // Space as it was at construction, then at each Update
  int KHeld;      // K likewise: the K that opened the screen turns no page
  int Page;       // 0 the controls, 1 the other keys
  CControlsScreen();
  ~CControlsScreen() override {}
  int Update() override;
  void Draw() override;
};
