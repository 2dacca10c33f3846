/*
 * Chooses the city a practice game starts from. Update moves City within its bounds, and on Space
 * pushes a game screen for it and gives up its own place. Draw shows the choice and its range.
 */
#include "screens/practice_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/game_screen.h"

// Starts at the highest city reached, and at 1 should HighRound be lower.
CPracticeScreen::CPracticeScreen() : City(HighRound > 1 ? HighRound : 1) { SeeKeys(Edges); }

int CPracticeScreen::Update() {
  if (KeyPressed(Edges, KEY_LEFT) && City > 1) City--;
  if (KeyPressed(Edges, KEY_RIGHT) && City < HighRound) City++;
  const bool start = KeyPressed(Edges, KEY_SPACE);
  SeeKeys(Edges);
  if (start) {
    PushContent(new CGameScreen(City));
    return ContentReplace;
  }
  return ContentStay;
}

void CPracticeScreen::Draw() {
  alPushMatrix();
  SetColour(ColourGreen);
  alTranslatef(0, 8, 14);
  WriteText(TextCentre, "Practice range");
  SetColour(ColourWhite);
  alTranslatef(0, -8, 0);
  WriteText(TextCentre, "City %d", City);
  alTranslatef(0, -4, 6);
  SetColour(ColourBlue);
  WriteText(TextCentre, "Left and Right choose the city");
  alTranslatef(0, -1.5f, 0);
  // The same floor as in the constructor, so the range shown matches the cities on offer.
  WriteText(TextCentre, "from 1 to %d", HighRound > 1 ? HighRound : 1);
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "Missiles without end, and the");
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "assists show every shot");
  SetColour(ColourRed);
  // Offsets add up down the screen: this line stands at -11.5, and moving one above moves it too.
  alTranslatef(0, -3, 0);
  WriteText(TextCentre, "Press space to start");
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "Escape returns to the title");
  alPopMatrix();
}
