/*
 * Runs in two stages. While Cause is set, Update and Draw are passed on to it and FrameCount
 * stands still; the tumbling text starts once it is gone. Cause never goes on the content stack,
 * so its Enter and Exit are not called.
 */
#include "screens/game_over_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"

int CGameOverScreen::Update() {
  if (Cause) {
    if (Cause->Update() != ContentStay) {
      // The cause's action stops here: returned to the main loop, its ContentPop would remove this
      // screen instead.
      Cause.reset();
      SpaceHeld = KeyDown(KEY_SPACE) ? 1 : 0;  // a Space held through it ends nothing until let go
    }
    return ContentStay;
  }
  FrameCount++;
  bool spaceDown = KeyDown(KEY_SPACE);
  if (SpaceHeld && !spaceDown) return ContentPop;
  SpaceHeld = spaceDown ? 1 : 0;
  return ContentStay;
}

void CGameOverScreen::Draw() {
  if (Cause) {
    Cause->Draw();
    return;
  }
  SetColour(ColourRed);
  alPushMatrix();
  alTranslatef(0, 0, 8);
  // At frame 120 this turn has reached -90 degrees.
  alRotatef(-0.75f * static_cast<float>(FrameCount), 0, 0, 1);
  alRotatef(static_cast<float>(FrameCount), 0.25f, 0.5f, 0);
  WriteText(TextCentre, "Game Over");
  alPopMatrix();

  SetColour(ColourGreen);
  alPushMatrix();
  alTranslatef(0, -11, 16);
  WriteText(TextCentre, "City %d", Round);
  alPopMatrix();

  if (EndExplained() && FrameCount >= GameOverPromptAfter) {
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0, -9.5f, 16);
    WriteText(TextCentre, "Press %s", SpaceKeyName("Space"));
    alPopMatrix();
  }
}
