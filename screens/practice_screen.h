// The practice range's door, pushed above the title by T: Left and Right
// choose the city to start from, from 1 up to the highest city reached,
// Space starts (a game whose missiles never run out and whose cities count
// for nothing), and Escape goes back to the title as from anywhere.
#pragma once
#include "core/keys.h"
#include "screens/content.h"

class CPracticeScreen : public CContentBase {
 public:
  int City;        // the chosen city
  CPracticeScreen();
  int Update() override;
  void Draw() override;

 private:
  KeyEdges Edges;  // each press moves once
};
