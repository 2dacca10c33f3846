#include "screens/hall_screen.h"

#include <allegro.h>

#include "game/daily.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "saves/hall.h"
#include "saves/hall_text.h"
#include "screens/content_stack.h"

CHallScreen::CHallScreen() : Chosen(0), FrameCount(0) { SeeKeys(Edges); }

int CHallScreen::Update() {
  const bool up = KeyPressed(Edges, KEY_UP), down = KeyPressed(Edges, KEY_DOWN), space = KeyPressed(Edges, KEY_SPACE);
  SeeKeys(Edges);
  const int entries = static_cast<int>(Hall.Table.size());
  FrameCount++;
  if (up) {
    Chosen = (Chosen + entries - 1) % entries;
    FrameCount = 0;
  }
  if (down) {
    Chosen = (Chosen + 1) % entries;
    FrameCount = 0;
  }
  const bool watch = space && Chosen < entries && !Hall.Table[Chosen].Replay.empty();
  if (watch) {
    Hall.Watch = Chosen;  // the title plays it, as R plays the last game
    return ContentPop;
  }
  if (FrameCount < HallPageFrames && entries > 0) return ContentStay;
  Hall.PageShown = true;  // the demo may follow
  return ContentPop;
}

void CHallScreen::Draw() {
  alPushMatrix();
  SetColour(ColourGreen);
  alTranslatef(0, 11, 26);
  WriteText(TextCentre, "Hall of fame");
  alTranslatef(-20, -3, 0);
  WriteText(TextLeft, "    Name      City  Great  Spent  Date");
  for (int i = 0; i < static_cast<int>(Hall.Table.size()); i++) {
    const HallEntry& e = Hall.Table[i];
    alTranslatef(0, -1.5f, 0);
    SetColour(i == Chosen ? ColourRed : ColourWhite);
    // A game played with the assists has a small "A" after its name; today's
    // try of today's cities says "Today" for its date.
    const bool today = TodayPlayed() && e.Date == Daily.Today.Began;
    WriteText(TextLeft, "%2d  %-8s%c%5d  %5d  %5d  %.10s", i + 1, e.Name.c_str(), e.Assisted ? 'A' : ' ', e.City,
              e.GreatShots, e.MissilesSpent, today ? "Today" : HallDate(e.Date).c_str());
  }
  if (TodayPlayed()) {  // the day's best, in the table or not
    alTranslatef(0, -2, 0);
    SetColour(ColourGreen);
    WriteText(TextLeft, "    Today's cities: city %d, %d great, %d spent", Daily.Today.City, Daily.Today.GreatShots,
              Daily.Today.MissilesSpent);
  }
  alPopMatrix();
  alPushMatrix();
  SetColour(ColourBlue);
  alTranslatef(0, -12, 26);
  WriteText(TextCentre, "Up and Down choose a game, space watches it");
  alPopMatrix();
}
