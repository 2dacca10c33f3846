#include "screens/penalty_screen.h"

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"

int CPenaltyScreen::Update() {
  FrameCount++;
  return FrameCount == 50 ? ContentPop : ContentStay;
}

void CPenaltyScreen::Draw() {
  SetColour(ColourRed);
  alPushMatrix();
  alTranslatef(0, 0, 8);
  // Tilts from 2.5 degrees to -2.4 in steps of 0.1 about the line of sight.
  alRotatef((static_cast<float>(50 - FrameCount) / 50.0f) * 5.0f - 2.5f, 0, 0, 1);
  WriteText(TextCentre, "Penalty!!");
  alPopMatrix();
}
