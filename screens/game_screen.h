// The game's anchor on the stack, directly above the title for the whole game.
// Each time it becomes active it starts the next city: "City %d" flies in for
// 100 frames, then the fly-over is pushed. Its Exit raises the record. On
// the practice range it starts from a chosen city, and reaches no record.
#pragma once
#include "screens/content.h"

class CGameScreen : public CContentBase {
 public:
  int FrameCount;  // frames since the city began

  CGameScreen();   // a new game: Round and NumMissiles back to 0
  // practiceCity: a game on the practice range from that city on; 0, the game.
  explicit CGameScreen(int practiceCity);
  ~CGameScreen() override;
  int Update() override;
  void Draw() override;
  void Enter() override;
  void Exit() override;
};

