/*
 * Steps through rows of settings and changes the chosen one. Update turns key presses into a Row
 * and calls Change, which writes straight to the shared settings; Draw reads the same ones back,
 * so there is no second copy to keep in step. Nothing is saved and no mode is set here:
 * RecordReset, Changed and Asked leave that to the program.
 */
#include "screens/options_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "game/events.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/options_choices.h"

COptionsScreen::COptionsScreen()
    : Row(RowVolume), ResetAsked(false) {
  // The key that opened this screen may still be down; seen here, it is no fresh press.
  SeeKeys(Edges);
}

void COptionsScreen::Change(int step) {
  if (Row == RowRecord) {  // once to ask, twice to reset
    // At city 1 there is nothing to reset, so the question is never asked.
    if (HighRound <= 1) return;
    if (!ResetAsked) {
      ResetAsked = true;
      return;
    }
    ResetAsked = false;
    HighRound = 1;
    Choices.RecordReset = true;
    return;
  }
  if (Row == RowDisplay) {  // the program sets the mode, and shows the row the new one
    // Steps from a mode still asked for, so quick presses add up: Shown 1 and Asked 2, then Right,
    // asks for 3. With Count 0 no step passes the test below.
    const int display = (DisplayChoice.Asked >= 0 ? DisplayChoice.Asked : DisplayChoice.Shown) + step;
    if (display >= 0 && display < DisplayChoice.Count) DisplayChoice.Asked = display;
    return;
  }
  if (Row == RowVolume) {
    const int volume = Choices.Volume + step;
    // At either end nothing changes, so no save is asked for.
    if (volume < 0 || volume > MaxVolume) return;
    Choices.Volume = volume;
  } else {  // the rows of two values: either key turns them over
    // In the order of OptionRows. The null rows are dealt with above and never get here; a new row
    // of two values needs its flag in its own place.
    bool* const flags[OptionRowCount] = {nullptr,        &Choices.InvertPitch, &Teaching.Assists, &Choices.Widescreen,
                                         nullptr,        &Choices.Rumble,      nullptr};
    *flags[Row] = !*flags[Row];
  }
  Choices.Changed = true;
  ReportEvent(EventChoicesChanged);
}

int COptionsScreen::Update() {
  const bool up = KeyPressed(Edges, KEY_UP), down = KeyPressed(Edges, KEY_DOWN);
  const bool left = KeyPressed(Edges, KEY_LEFT), right = KeyPressed(Edges, KEY_RIGHT);
  SeeKeys(Edges);
  // Adding one less than the count avoids a negative remainder: from row 0, (0 + 6) % 7 gives 6,
  // the last row.
  if (up) Row = (Row + OptionRowCount - 1) % OptionRowCount;
  if (down) Row = (Row + 1) % OptionRowCount;
  // Leaving the record's row withdraws the question, so coming back takes two presses again.
  if (Row != RowRecord) ResetAsked = false;
  if (left) Change(-1);
  if (right) Change(1);
  return ContentStay;
}

void COptionsScreen::Draw() {
  alPushMatrix();
  SetColour(ColourGreen);
  alTranslatef(0, 11, 26);
  WriteText(TextCentre, "Options");
  alTranslatef(-17, -3, 0);
  const char* rows[OptionRowCount] = {"Volume", "Pitch", "Assists", "Widescreen", "Display", "Rumble", "Record"};
  for (int i = 0; i < OptionRowCount; i++) {
    SetColour(i == Row ? ColourRed : ColourWhite);
    WriteText(TextLeft, "%s", rows[i]);
    alPushMatrix();
    alTranslatef(12, 0, 0);
    switch (i) {
      case RowVolume:
        WriteText(TextLeft, "%d of %d", Choices.Volume, MaxVolume);
        break;
      case RowPitch:
        WriteText(TextLeft, "%s raises the nose", Choices.InvertPitch ? "Up" : "Down");
        break;
      case RowAssists:
        WriteText(TextLeft, "%s", Teaching.Assists ? "On" : "Off");
        break;
      case RowWidescreen:
        WriteText(TextLeft, "%s", Choices.Widescreen ? "On" : "Off");
        break;
      case RowDisplay:
        // Tested first: with Count 0 the last choice would be -1, and Shown 0 would read as a
        // window.
        if (DisplayChoice.Count == 0)
          WriteText(TextLeft, "None");
        else if (DisplayChoice.Shown == DisplayChoice.Count - 1)
          WriteText(TextLeft, "Full screen");
        else
          WriteText(TextLeft, "Window %d x %d", DisplayChoice.WindowWidth, DisplayChoice.WindowHeight);
        break;
      case RowRumble:
        WriteText(TextLeft, "%s", Choices.Rumble ? "On" : "Off");
        break;
      case RowRecord:
        if (ResetAsked)
          WriteText(TextLeft, "Press again to reset");
        else
          WriteText(TextLeft, "City %d", HighRound);
        break;
    }
    alPopMatrix();
    alTranslatef(0, -1.6f, 0);
  }
  alPopMatrix();
  alPushMatrix();
  SetColour(ColourBlue);
  alTranslatef(0, -4.5f, 26);
  WriteText(TextCentre, "Up and Down choose, Left and Right change");
  alTranslatef(0, -2.5f, 0);
  WriteText(TextCentre, "F3  window size      F11  full screen");
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "M  sound on and off   P  pause");
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "F1  screenshot     K  the controls");
  SetColour(ColourRed);
  alTranslatef(0, -2.5f, 0);
  WriteText(TextCentre, "Escape returns to the title");
  alPopMatrix();
}
