// Three groups: headings at x -17, key names at -14, descriptions at -4, all
// in the plane z = 18 under a heading floating at z = 14. Each row's
// translation is relative to the previous one.
#include "screens/controls_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"

CControlsScreen::CControlsScreen() : SpaceHeld(KeyDown(KEY_SPACE) ? 1 : 0) {}

int CControlsScreen::Update() {
  bool spaceDown = KeyDown(KEY_SPACE);
  if (SpaceHeld && !spaceDown) return ContentPop;
  SpaceHeld = spaceDown ? 1 : 0;
  return ContentStay;
}

namespace {
struct ControlsRow {
  float dx, dy, dz;
  const char* text;
};
const ControlsRow ControlsRows[] = {
    {-17, 1, 4, "Main"},
    {3, -1.5f, 0, "Cursors -"},
    {10, 0, 0, "Aim launcher, steer"},
    {0, -1.5f, 0, "missile"},
    {-10, -2, 0, "Space -"},
    {10, 0, 0, "Launch missile - hold"},
    {0, -1.5f, 0, "longer for more power"},
    {-10, -2, 0, "Escape -"},
    {10, 0, 0, "Close program"},
    {0, -1.5f, 0, "(on title screen)"},
    {0, -1.5f, 0, "Return to title screen"},
    {0, -1.5f, 0, "(otherwise)"},
    {-13, -2, 0, "Display"},
    {3, -1.5f, 0, "Enter -"},
    {10, 0, 0, "toggle full screen"},
    {-10, -2, 0, "F1/F12 -"},
    {10, 0, 0, "take screenshot"},
    {-10, -2, 0, "F2 -"},
    {10, 0, 0, "toggle high resolution"},
    {0, -1.5f, 0, "(full screen only)"},
};
}  // namespace

void CControlsScreen::Draw() {
  alPushMatrix();
  SetColour(ColourRed);
  alTranslatef(0, 9.5f, 14);
  WriteText(TextCentre, "Controls");
  SetColour(ColourWhite);
  for (const ControlsRow& row : ControlsRows) {
    alTranslatef(row.dx, row.dy, row.dz);
    WriteText(TextLeft, "%s", row.text);
  }
  alPopMatrix();
}
