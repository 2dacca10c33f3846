/*
 * Flies the camera down to the launcher's pose, then hands over to aiming. Update counts frames
 * and builds LaunchView before it pushes the launch screen. Draw works out the pose afresh from
 * the frame count and the city's start position.
 */
#include "screens/level_intro_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "game/game_state.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/launch_screen.h"
#include "world/background.h"
#include "world/city_map.h"

void BuildLaunchView() {
  float angle, distance;
  City.GetStartPos(angle, distance);
  alPushMatrix();
  alTranslatef(0, -5, distance);
  alRotatef(angle, 0, 1, 0);
  City.CentreOnTarget();
  alGetMatrix(LaunchView);
  alPopMatrix();
  alInvertMatrix(LaunchView);
}

int CLevelIntroScreen::Update() {
  FrameCount++;
  if (FrameCount == 250 || KeyDown(KEY_SPACE)) {
    BuildLaunchView();
    // Ended by itself, the fly-over may meet a Space meant to skip it.
    PushContent(new CLaunchScreen(!KeyDown(KEY_SPACE)));
    return ContentReplace;
  }
  return ContentStay;
}

void CLevelIntroScreen::Draw() {
  static const int LabelColours[4] = {ColourWhite, ColourRed, ColourGreen, ColourBlue};
  const int f = FrameCount;
  SetColour(LabelColours[(f >> 1) & 3]);
  alPushMatrix();
  alTranslatef(0, 10, 15);
  WriteText(TextCentre, "Target");
  alPopMatrix();

  float angle, distance;
  City.GetStartPos(angle, distance);
  // t falls from 1 to 0: at frame 125 it is 0.5, the tilt 45 degrees and the drop 2.5. At 0 the
  // transforms equal those in BuildLaunchView, so change both together or the view jumps at the
  // handover.
  float t = static_cast<float>(250 - f) / 250.0f;
  alPushMatrix();
  alTranslatef(0, -5.0f * (1.0f - t), (1.0f - t) * (distance - 32.0f) + 32.0f);
  alRotatef(90.0f * t, 1, 0, 0);
  alRotatef(static_cast<float>(f - 250) + angle, 0, 1, 0);
  City.CentreOnTarget();
  AddBackground();
  City.Draw();
  alPopMatrix();
}
