// Missile flight. Two situations the rules leave open are settled here:
// a step that enters the target and another building at once counts as a
// target hit (the player did strike it), and when the velocity has no
// horizontal part the previous side axis is kept, so no NaN ever reaches the
// camera, the HUD or the hit test while the missile keeps falling.
#include "screens/guide_screen.h"

#include <allegro.h>

#include <cmath>

#include "core/keys.h"
#include "game/flight_end.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/matrix_stack.h"
#include "screens/content_stack.h"
#include "screens/game_over_screen.h"
#include "screens/hud.h"
#include "screens/launch_screen.h"
#include "screens/penalty_screen.h"
#include "world/city_map.h"

static const float YawRate = 0.25f;

float SteeringRate(int round) {
  switch (round / 5) {
    case 0: return 0.1f;
    case 1:
    case 2: return 0.075f;
    case 3:
    case 4: return 0.06f;
    case 5:
    case 6: return 0.04f;
    default: return 0.02f;
  }
}

void CGuideScreen::Enter() { Bonus = 1; }

static void TurnVelocity(const float* axis, float degrees) {
  MATRIX_f r;
  get_vector_rotation_matrix_f(&r, axis[0], axis[1], axis[2], (degrees * 128.0f) / 180.0f);
  float x = PlayerVec[0], y = PlayerVec[1], z = PlayerVec[2];
  apply_matrix_f(&r, x, y, z, &PlayerVec[0], &PlayerVec[1], &PlayerVec[2]);
}

// Forward along the velocity, side level and to the right, up their cross
// product. An axis that cannot be formed keeps its previous value.
static void RebuildAxes() {
  float* m = PlayerView;
  float vx = PlayerVec[0], vy = PlayerVec[1], vz = PlayerVec[2];
  float squares = fmaf(vz, vz, fmaf(vx, vx, vy * vy));
  if (squares > 0.0f && std::isfinite(squares)) {
    float s = static_cast<float>(1.0 / sqrt(static_cast<double>(squares)));
    m[8] = vx * s;
    m[9] = vy * s;
    m[10] = vz * s;
  }
  float nx = m[8], nz = m[10];
  float level = fmaf(nz, nz, nx * nx);
  if (level > 0.0f && std::isfinite(level)) {
    float h = static_cast<float>(1.0 / sqrt(static_cast<double>(level)));
    m[0] = nz * h;
    m[1] = 0.0f;
    m[2] = -nx * h;
  }
  cross_product_f(m[8], m[9], m[10], m[0], m[1], m[2], &m[4], &m[5], &m[6]);
}

int CGuideScreen::Update() {
  float rate = SteeringRate(Round);
  float yaw = 0.0f, pitch = 0.0f;
  if (KeyDown(KEY_RIGHT)) { yaw = -YawRate; Bonus = 0; }
  if (KeyDown(KEY_LEFT)) { yaw += YawRate; Bonus = 0; }
  if (KeyDown(KEY_UP)) { pitch = -rate; Bonus = 0; }
  if (KeyDown(KEY_DOWN)) { pitch += rate; Bonus = 0; }

  // Yaw about the up axis, then pitch about the side axis, both as the
  // previous frame left them.
  float up[3] = {PlayerView[4], PlayerView[5], PlayerView[6]};
  float side[3] = {PlayerView[0], PlayerView[1], PlayerView[2]};
  TurnVelocity(up, yaw);
  TurnVelocity(side, pitch);
  PlayerVec[1] = static_cast<float>(static_cast<double>(PlayerVec[1]) - 0.01);
  RebuildAxes();

  float* position = PlayerView + 12;
  float next[3] = {position[0] + PlayerVec[0], position[1] + PlayerVec[1], position[2] + PlayerVec[2]};
  int hit = City.GetHit(position, next);

  if (hit & HitTarget) {
    EndFlight(EndTarget, position, position);
    return ContentPop;
  }
  const float from[3] = {position[0], position[1], position[2]};
  position[0] = next[0];
  position[1] = next[1];
  position[2] = next[2];
  bool building = (hit & HitBuilding) != 0;
  if (AssistsShown()) AddShotStep(position);
  if (!building && next[1] >= 0.0f) return ContentStay;

  EndFlight(building ? EndBuilding : EndGround, position, from);
  if (GameOverAfterMiss()) {
    // Explained, why it is over shows first: "Penalty!!" for the building,
    // or the aim showing the miss that spent the last missile.
    CContentBase* cause = nullptr;
    if (EndExplained())
      cause = building ? static_cast<CContentBase*>(new CPenaltyScreen()) : new CLaunchScreen(false, LastMissFrames);
    PushContent(new CGameOverScreen(cause));
    return ContentReplaceTwo;
  }
  PushContent(new CLaunchScreen());
  if (!building) return ContentReplace;
  PushContent(new CPenaltyScreen());
  return ContentReplaceWithTwo;
}

void CGuideScreen::Draw() {
  DrawWorldFrom(PlayerView);
  AddHud();
}
