#include "screens/launch_screen.h"

#include <allegro.h>

#include <cmath>

#include "core/keys.h"
#include "game/events.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/guide_screen.h"
#include "screens/hud.h"

static const float AimStep = 0.25f;  // degrees per frame

CLaunchScreen::CLaunchScreen(bool afterFlyOver)
    : Power(0.0f), SpaceHeld(0), Armed(KeyDown(KEY_SPACE) ? 0 : 1),
      GuardLeft(afterFlyOver && AssistsShown() ? SkipGuardFrames : 0), FineKeys{}, FineRepeat{} {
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
  if (GuardLeft > 0) {
    GuardLeft--;
    // A press this soon was meant for the fly-over: it waits for its
    // release, as a press held through a skip does, and the next press
    // charges whenever it comes.
    if (spaceDown && !SpaceHeld && Power == 0.0f) {
      Armed = 0;
      GuardLeft = 0;
    }
  }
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
  fire = fire && SpaceHeld;

  // The power in fine steps, while Space charges nothing.
  if (AssistsShown() && Power == 0.0f && !spaceDown) {
    int& set = Teaching.SetPowerSteps;
    if (KeyTyped(FineRepeat, FineKeys, KEY_PGUP) && set < PowerSteps) set++;
    if (KeyTyped(FineRepeat, FineKeys, KEY_PGDN) && set > 1) set--;
    if (KeyPressed(FineKeys, KEY_F) && set > 0) {
      Power = static_cast<float>(set) * PowerStep;
      fire = true;
    }
  }
  SeeKeys(FineKeys);

  if (fire) {
    for (int i = 0; i < 16; i++) PlayerView[i] = LaunchView[i];
    PlayerVec[0] = (PlayerView[8] * Power) * 8.0f;
    PlayerVec[1] = (PlayerView[9] * Power) * 8.0f;
    PlayerVec[2] = (PlayerView[10] * Power) * 8.0f;
    GameEvent launch = {};
    launch.Kind = EventLaunch;
    for (int i = 0; i < 3; i++) launch.Where[i] = PlayerView[12 + i];
    launch.Power = Power;
    ReportEvent(launch);
    PushContent(new CGuideScreen());
    return ContentReplace;
  }
  SpaceHeld = spaceDown ? 1 : 0;
  return ContentStay;
}

// The last shot that missed, in the world: its path dotted, a burst where
// it struck.
static void DrawLastShot() {
  const LastShotState& s = Teaching.LastShot;
  PushWorldView(LaunchView);
  SetColour(ColourGreen);
  const float* p = s.Path.data();
  for (int i : PathDots(s.Path)) Line3f(p[3 * i], p[3 * i + 1], p[3 * i + 2], p[3 * i + 3], p[3 * i + 4], p[3 * i + 5]);
  SetColour(ColourRed);
  const float* at = s.Impact;
  // A star of four strokes, as large on the screen however far it struck.
  const float dx = at[0] - LaunchView[12], dz = at[2] - LaunchView[14];
  const float r = fmaxf(2.0f, 0.025f * sqrtf(dx * dx + dz * dz));
  Line3f(at[0] - r, at[1], at[2], at[0] + r, at[1], at[2]);
  Line3f(at[0], at[1], at[2] - r, at[0], at[1], at[2] + r);
  Line3f(at[0] - r, at[1] + r, at[2], at[0] + r, at[1] - r, at[2]);
  Line3f(at[0] + r, at[1] + r, at[2], at[0] - r, at[1] - r, at[2]);
  alPopMatrix();
}

// The aim in numbers in the bottom corners, and where the last shot went
// above them, clear of the notices in the corners below.
static void DrawAimNumbers(float power) {
  SetColour(ColourGreen);
  alPushMatrix();
  alTranslatef(-20, -12.5f, 20);
  WriteText(TextLeft, "Elevation %0.2f", static_cast<double>(Elevation(LaunchView)));
  alTranslatef(40, 0, 0);
  WriteText(TextRight, "Power %0.1f per cent", static_cast<double>(power * 100.0f));
  if (Teaching.LastShot.Known) {
    char text[80];
    MissText(Teaching.LastShot.Along, Teaching.LastShot.Across, text, sizeof text);
    alTranslatef(-20, 1.5f, 0);
    WriteText(TextCentre, "%s", text);
  }
  alPopMatrix();
}

void CLaunchScreen::Draw() {
  DrawWorldFrom(LaunchView);
  const bool assisted = AssistsShown();
  if (assisted && Teaching.LastShot.Known) DrawLastShot();
  AddHud();
  // The power F would fire at, until Space charges.
  const float shown = Power > 0.0f ? Power : static_cast<float>(Teaching.SetPowerSteps) * PowerStep;
  if (assisted) DrawAimNumbers(shown);

  // The power gauge, right of centre at depth 1.8.
  SetColour(ColourGreen);
  Line3f(0.9f, 0.9f, 1.8f, 1.0f, 0.9f, 1.8f);
  Line3f(0.9f, -0.9f, 1.8f, 1.0f, -0.9f, 1.8f);
  SetColour(ColourRed);
  float h = fmaf(Power, 1.8f, -0.9f);
  Line3f(0.9f, h, 1.8f, 1.0f, h, 1.8f);
  Line3f(0.95f, h, 1.8f, 0.95f, -0.9f, 1.8f);
  if (assisted && Teaching.LastShot.Known) {  // a tick at the last shot's power, left of the gauge
    SetColour(ColourWhite);
    float last = fmaf(Teaching.LastShot.Power, 1.8f, -0.9f);
    Line3f(0.86f, last, 1.8f, 0.9f, last, 1.8f);
  }
  if (assisted && Power == 0.0f && Teaching.SetPowerSteps > 0) {  // the set power, across the gauge
    SetColour(ColourWhite);
    float set = fmaf(shown, 1.8f, -0.9f);
    Line3f(0.9f, set, 1.8f, 1.0f, set, 1.8f);
  }
}
