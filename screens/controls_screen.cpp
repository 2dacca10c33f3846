// Three groups: headings at x -17, key names at -14, descriptions at -4, all
// in the plane z = 18 under a heading floating at z = 14. Each row's
// translation is relative to the previous one.
#include "screens/controls_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/options_choices.h"

// Both flags start from the keys as they are now, so a K still down from opening the screen counts
// as old, while a Space already down closes the screen when it is let go.
CControlsScreen::CControlsScreen() : SpaceHeld(KeyDown(KEY_SPACE) ? 1 : 0), KHeld(KeyDown(KEY_K) ? 1 : 0), Page(0) {}

// Space acts on release and K on press. Each flag is stored only after its key has been compared
// with it, as the comparison needs the previous frame's state.
int CControlsScreen::Update() {
  bool spaceDown = KeyDown(KEY_SPACE);
  if (SpaceHeld && !spaceDown) return ContentPop;
  SpaceHeld = spaceDown ? 1 : 0;
  const bool kDown = KeyDown(KEY_K);
  // Without the KHeld test the page would flip on every frame K stays down.
  if (kDown && !KHeld) Page = 1 - Page;
  KHeld = kDown ? 1 : 0;
  return ContentStay;
}

namespace {
// An offset from the row before, not a position, so inserting, removing or changing a row shifts
// all the rows after it.
struct ControlsRow {
  float dx, dy, dz;
  const char* text;
};
// Starting from the heading at (0, 9.5, 14), "Main" lands at (-17, 10.5, 18), "Cursors -" at (-14,
// 9, 18) and its description at (-4, 9, 18). From there a dx of -10 returns to the key names and
// -13 to the group headings.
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
// The second page, the same columns a little closer together. Its first row
// (the key that raises the nose) follows the options' choice.
const ControlsRow MoreRows[] = {
    {-17, 1, 4, "Playing"},
    {3, -1.25f, 0, "Down -"},
    {10, 0, 0, "raises the nose"},
    {-10, -1.25f, 0, "P -"},
    {10, 0, 0, "pause and resume"},
    {-10, -1.25f, 0, "M -"},
    {10, 0, 0, "sound off and on"},
    {-10, -1.25f, 0, "F3 -"},
    {10, 0, 0, "next window size"},
    {-10, -1.25f, 0, "F11 -"},
    {10, 0, 0, "fill this monitor"},
    {-13, -1.5f, 0, "On the title"},
    {3, -1.25f, 0, "O -"},
    {10, 0, 0, "options"},
    {-10, -1.25f, 0, "T -"},
    {10, 0, 0, "practice range"},
    {-10, -1.25f, 0, "A -"},
    {10, 0, 0, "assists on and off"},
    {-10, -1.25f, 0, "R -"},
    {10, 0, 0, "watch the last game"},
    {-10, -1.25f, 0, "D -"},
    {10, 0, 0, "today's cities"},
    {-13, -1.5f, 0, "Assists"},
    {3, -1.25f, 0, "PgUp -"},
    {10, 0, 0, "more power"},
    {-10, -1.25f, 0, "PgDn -"},
    {10, 0, 0, "less power"},
    {-10, -1.25f, 0, "F -"},
    {10, 0, 0, "fire at that power"},
    {-13, -1.5f, 0, "Pad"},
    {3, -1.25f, 0, "Stick and A: cursors and Space"},
    {0, -1.25f, 0, "Start: P    Back: Escape"},
};
}  // namespace

void CControlsScreen::Draw() {
  alPushMatrix();
  SetColour(ColourRed);
  alTranslatef(0, 9.5f, 14);
  WriteText(TextCentre, Page == 0 ? "Controls" : "More controls");
  SetColour(ColourWhite);
  if (Page == 0) {
    for (const ControlsRow& row : ControlsRows) {
      // The matrix is not restored between rows, which is what makes the offsets add up; the pop
      // at the end drops them all together.
      alTranslatef(row.dx, row.dy, row.dz);
      WriteText(TextLeft, "%s", row.text);
    }
  } else {
    for (const ControlsRow& row : MoreRows) {
      alTranslatef(row.dx, row.dy, row.dz);
      // The row is recognised by its place in the table, so the nose key must stay at index 1.
      const bool noseKey = &row == &MoreRows[1];
      WriteText(TextLeft, "%s", noseKey && Choices.InvertPitch ? "Up -" : row.text);
    }
  }
  alPopMatrix();
}
