#include "screens/launch_screen.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "core/keys.h"
#include "game/events.h"
#include "game/game_state.h"
#include "game/side_view.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/guide_screen.h"
#include "screens/hud.h"
#include "screens/options_choices.h"
#include "world/city_map.h"
#include "world/object3d.h"

static const float AimStep = 0.25f;  // degrees per frame

CLaunchScreen::CLaunchScreen(bool afterFlyOver, int reviewFrames)
    : Power(0.0f), SpaceHeld(0), Armed(KeyDown(KEY_SPACE) ? 0 : 1),
      GuardLeft(afterFlyOver && AssistsShown() ? SkipGuardFrames : 0), HeldBack(false), FineKeys{}, FineRepeat{},
      ReviewLeft(reviewFrames) {
  // The HUD reads PlayerView's position: show the launcher's while aiming.
  PlayerView[12] = LaunchView[12];
  PlayerView[13] = LaunchView[13];
  PlayerView[14] = LaunchView[14];
}

int CLaunchScreen::Update() {
  if (ReviewLeft > 0) return --ReviewLeft == 0 ? ContentPop : ContentStay;
  float pitch = 0.0f, yaw = 0.0f;
  if (KeyDown(KEY_UP)) pitch = -AimStep;
  if (KeyDown(KEY_DOWN)) pitch += AimStep;
  if (KeyDown(KEY_RIGHT)) yaw = -AimStep;
  if (KeyDown(KEY_LEFT)) yaw += AimStep;
  alRotateMatrix(LaunchView, pitch, LaunchView[0], LaunchView[1], LaunchView[2]);
  alRotateMatrix(LaunchView, yaw, 0, 1, 0);
  if (Teaching.Lesson == LessonRaiseNose && !GameKind.Replayed && Elevation(LaunchView) >= LessonNoseRaised)
    Teaching.Lesson = LessonCharge;

  bool spaceDown = KeyDown(KEY_SPACE);
  if (GuardLeft > 0) {
    GuardLeft--;
    // A press this soon was meant for the fly-over: it waits for its
    // release, as a press held through a skip does, and the next press
    // charges whenever it comes.
    if (spaceDown && !SpaceHeld && Power == 0.0f) {
      Armed = 0;
      GuardLeft = 0;
      HeldBack = true;
    }
  }
  bool fire = false;
  if (spaceDown) {
    if (Armed) {
      HeldBack = false;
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

// The last flight from the side, in the top left corner of the 4:3 picture,
// below the missiles: the ground, the launcher at its left end, the
// target's outline, and the path to where it struck, all scaled to fit.
static void DrawSideView() {
  const Object3d* building = City.Target ? City.Target->Building : nullptr;
  if (!building) return;
  const float* at = LaunchView + 12;
  float fx = City.TargetX - at[0], fz = City.TargetZ - at[2];
  const float length = std::sqrt(fx * fx + fz * fz);
  if (length > 0.0f) {
    fx /= length;
    fz /= length;
  }
  const float s = City.TargetScale;
  const float halfX = fmaxf(fabsf(building->BoundMin[0]), fabsf(building->BoundMax[0]));
  const float halfZ = fmaxf(fabsf(building->BoundMin[2]), fabsf(building->BoundMax[2]));
  const SideView v = SideViewOf(Teaching.LastShot, at, City.TargetX, City.TargetZ,
                                s * (fabsf(fx) * halfX + fabsf(fz) * halfZ), s * (building->BoundMax[1] + 1.0f));
  // The panel, at the HUD's depth of 20: 11.5 wide, 5.5 high.
  const float left = -19.5f, bottom = 7.0f, width = 11.5f, height = 5.5f, depth = 20.0f;
  auto x = [&](float along) { return left + along / v.Far * width; };
  auto y = [&](float h) { return bottom + h / v.Top * height; };
  SetColour(ColourGreen);
  Line3f(left, bottom, depth, left + width, bottom, depth);  // the ground
  SetColour(ColourWhite);
  Line3f(left, bottom, depth, left, y(v.Top * 0.08f), depth);  // the launcher
  SetColour(ColourRed);
  const float n = x(v.TargetNear), f = x(v.TargetFar), t = y(v.TargetHeight);
  Line3f(n, bottom, depth, n, t, depth);
  Line3f(n, t, depth, f, t, depth);
  Line3f(f, t, depth, f, bottom, depth);
  // The path: a line every few points, joined, so a long flight stays light.
  SetColour(ColourGreen);
  const size_t every = v.Path.size() / 60 + 1;
  for (size_t i = 0; i + 1 < v.Path.size(); i += every) {
    const SidePoint& a = v.Path[i];
    const SidePoint& b = v.Path[std::min(i + every, v.Path.size() - 1)];
    Line3f(x(a.Along), y(a.Height), depth, x(b.Along), y(b.Height), depth);
  }
  SetColour(ColourRed);
  const float ix = x(v.Impact.Along), iy = y(v.Impact.Height), r = 0.25f;
  Line3f(ix - r, iy - r, depth, ix + r, iy + r, depth);
  Line3f(ix - r, iy + r, depth, ix + r, iy - r, depth);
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
  if (assisted && Teaching.LastShot.Known) DrawSideView();
  // The power F would fire at, until Space charges.
  const float shown = Power > 0.0f ? Power : static_cast<float>(Teaching.SetPowerSteps) * PowerStep;
  if (assisted) DrawAimNumbers(shown);
  if (Teaching.Lesson && !GameKind.Replayed) {  // the first game's lesson, until learnt
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0, -8.5f, 20);  // below the crosshair, above the assists' numbers
    if (Teaching.Lesson == LessonRaiseNose)
      WriteText(TextCentre, Choices.InvertPitch ? "Up raises the nose" : "Down raises the nose");
    else
      WriteText(TextCentre, "Hold Space to charge, release to launch");
    alPopMatrix();
  }
  if (HeldBack) {  // said, or the press held back would look lost
    SetColour(ColourRed);
    alPushMatrix();
    alTranslatef(0, -7, 20);
    WriteText(TextCentre, "Press %s again", SpaceKeyName("Space"));
    alPopMatrix();
  }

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
