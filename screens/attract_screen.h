// The title screen: an endless attract cycle of three phases driven by one
// frame counter (the title spinning in, the title page with the emblem cube,
// the instructions crawling up a tilted plane). Space starts a game, K shows
// the controls; both are pushed above it, and it restarts when re-entered.
// Beyond those, T opens the practice range, A turns the assists on or off,
// and D plays today's cities.
#pragma once
#include "core/keys.h"
#include "screens/content.h"
#include "world/object3d.h"

extern const char* InstructionText[];  // null-terminated

// What the title offers beyond its own prompts, as the program finds it.
struct TitleOffersState {
  bool Replay;  // a game's replay to watch again with R
};
extern TitleOffersState TitleOffers;

class CAttractScreen : public CContentBase {
 public:
  int FrameCount;   // frames since the cycle began
  int CrawlLength;  // crawl offset at which the cycle restarts
  Object3d* Emblem; // owned: the ribbon-tied cube

  CAttractScreen();
  explicit CAttractScreen(const char* const* instructions);  // another crawl text (tests)
  ~CAttractScreen() override;
  int Update() override;
  void Draw() override;
  void Enter() override;

 private:
  const char* const* Instructions;
  KeyEdges Edges;  // T, A and D: each press acts once

};

int CountCrawlLength(const char* const* lines);  // (N + 10) + (N + 10) / 2
