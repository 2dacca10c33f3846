#include "screens/launch_screen.h"

#include <allegro.h>

#include <cmath>

#include "core/keys.h"
#include "platform/sound.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "screens/content_stack.h"
#include "screens/game_state.h"
#include "screens/guide_screen.h"
#include "screens/hud.h"

static const float AimStep = 0.25f;  // degrees per frame

CLaunchScreen::CLaunchScreen() : Power(0.0f), SpaceHeld(0), Armed(KeyDown(KEY_SPACE) ? 0 : 1) {
  // The HUD reads PlayerView's position: show the launcher's while aiming.
  PlayerView[12] = LaunchView[12];
  PlayerView[13] = LaunchView[13];
  PlayerView[14] = LaunchView[14];
}

int CLaunchScreen::Update() {
  float pitch = 0.0f, yaw = 0.0f;
  if (KeyDown(KEY_UP)) pitch = -AimStep;
  if (KeyDown(KEY_DOWN)) pitch += AimStep;
  if (KeyDown(KEY_RIGHT)) yaw = -AimStep;
  if (KeyDown(KEY_LEFT)) yaw += AimStep;
  alRotateMatrix(LaunchView, pitch, LaunchView[0], LaunchView[1], LaunchView[2]);
  alRotateMatrix(LaunchView, yaw, 0, 1, 0);

  bool spaceDown = KeyDown(KEY_SPACE);
  bool fire = false;
  if (spaceDown) {
    if (Armed) {
      Power += 0.015f;
      fire = Power >= 1.0f;
    }
  } else {
    fire = Armed != 0;
    Armed = 1;
  }

  if (SpaceHeld && fire) {
    for (int i = 0; i < 16; i++) PlayerView[i] = LaunchView[i];
    PlayerVec[0] = (PlayerView[8] * Power) * 8.0f;
    PlayerVec[1] = (PlayerView[9] * Power) * 8.0f;
    PlayerVec[2] = (PlayerView[10] * Power) * 8.0f;
    PushContent(new CGuideScreen());
    TriggerSoundEvent(SoundPulse);
    return ContentReplace;
  }
  SpaceHeld = spaceDown ? 1 : 0;
  return ContentStay;
}

void CLaunchScreen::Draw() {
  DrawWorldFrom(LaunchView);
  AddHud();

  // The power gauge, right of centre at depth 1.8.
  SetColour(ColourGreen);
  Line3f(0.9f, 0.9f, 1.8f, 1.0f, 0.9f, 1.8f);
  Line3f(0.9f, -0.9f, 1.8f, 1.0f, -0.9f, 1.8f);
  SetColour(ColourRed);
  float h = fmaf(Power, 1.8f, -0.9f);
  Line3f(0.9f, h, 1.8f, 1.0f, h, 1.8f);
  Line3f(0.95f, h, 1.8f, 0.95f, -0.9f, 1.8f);
}
