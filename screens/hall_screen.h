// The hall of fame's page, which the title shows after each of its cycles
// once the table has a game in it: the ten best games in the game's own
// lettering. Up and Down pick one and Space watches its replay; after ten
// seconds without a key the title comes back.
#pragma once
#include "core/keys.h"
#include "screens/content.h"

constexpr int HallPageFrames = 500;

class CHallScreen : public CContentBase {
 public:
  int Chosen;     // the entry Space would play
  int FrameCount; // since the page showed, or since the last key
  CHallScreen();
  int Update() override;
  void Draw() override;

 private:
  KeyEdges Edges;
};
