#include "bench/scenes.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/frame_counter.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/pages.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "world/background.h"
#include "world/buildings.h"
#include "world/city_map.h"

const char* const SceneNames[SceneCount] = {"title_page", "crawl", "flyover_first", "flyover_last",
                                            "aiming", "flight_low", "flight_away", "flight_away_empty"};

namespace {

BITMAP* Page;
BITMAP* Area;  // the page's 4:3 area, when the page is not 4:3
CContentBase* Content;
int Scene;
int FrameBefore;  // the scene's frame counter before its Update
float View[16], Velocity[3];

// The same city with every plot empty but the target's (the map always
// has its target).
void EmptyAllButTarget(CMap::Node* node) {
  if (node->Children)
    for (int q = 0; q < 4; q++) EmptyAllButTarget(&node->Children[q]);
  else if (!node->IsTarget)
    node->Building = nullptr;
}

// A camera-to-world matrix at (x, y, z) looking along the bearing (degrees
// from +z towards +x), tipped down by pitch degrees.
void Camera(float* m, float x, float y, float z, float bearing, float pitch) {
  float b = bearing * static_cast<float>(M_PI) / 180, p = pitch * static_cast<float>(M_PI) / 180;
  float f[3] = {std::sin(b) * std::cos(p), -std::sin(p), std::cos(b) * std::cos(p)};
  float side[3] = {std::cos(b), 0, -std::sin(b)};
  float up[3] = {f[1] * side[2] - f[2] * side[1], f[2] * side[0] - f[0] * side[2], f[0] * side[1] - f[1] * side[0]};
  const float out[16] = {side[0], side[1], side[2], 0, up[0], up[1], up[2], 0, f[0], f[1], f[2], 0, x, y, z, 1};
  memcpy(m, out, sizeof out);
}

}  // namespace

void SetupScene(int scene, int pageWidth, int pageHeight) {
  Scene = scene;
  Page = create_bitmap_ex(8, pageWidth, pageHeight);
  clear_bitmap(Page);
  int x, y, w, h;
  PictureArea(pageWidth, pageHeight, x, y, w, h);
  Area = (w == pageWidth && h == pageHeight) ? nullptr : create_sub_bitmap(Page, x, y, w, h);
  SetRenderTarget(Area ? Area : Page);
  SetupMatrixStack();
  SetupPrimitives();
  SetupBuildings();
  SetupBackground();
  for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
  SeedRandom(8);
  Round = 10;  // cities from 8 on may have all 256 plots
  NumMissiles = 5;
  City.Setup(Round);
  if (scene == SceneFlightAwayEmpty) EmptyAllButTarget(City.Root);
  BackgroundRotation = 40;
  BuildLaunchView();
  switch (scene) {
    case SceneTitlePage:
    case SceneCrawl:
      Content = new CAttractScreen();
      FrameBefore = scene == SceneTitlePage ? 399 : 3789;
      break;
    case SceneFlyOverFirst:
    case SceneFlyOverLast:
      Content = new CLevelIntroScreen();
      FrameBefore = scene == SceneFlyOverFirst ? -1 : 248;
      break;
    case SceneAiming:
      Content = new CLaunchScreen();
      break;
    case SceneFlightLow:
      // Across the city from its south-west corner, 12 above the ground.
      Camera(View, -150, 12, -150, 45, 2);
      Content = new CGuideScreen();
      break;
    default:
      // Above the city's edge, looking out and down at open ground.
      Camera(View, 0, 60, -170, 180, 10);
      Content = new CGuideScreen();
      break;
  }
  for (int i = 0; i < 3; i++) Velocity[i] = View[8 + i] * 0.5f;
}

void RunSceneFrame() {
  // Back to the scene's pose, so every frame costs the same.
  if (auto* title = dynamic_cast<CAttractScreen*>(Content)) title->FrameCount = FrameBefore;
  if (auto* intro = dynamic_cast<CLevelIntroScreen*>(Content)) intro->FrameCount = FrameBefore;
  if (dynamic_cast<CGuideScreen*>(Content)) {
    memcpy(PlayerView, View, sizeof View);
    memcpy(PlayerVec, Velocity, sizeof Velocity);
  }
  PushPointer = 1;
  Content->Update();
  ClearScreen();  // as the game clears: the tiles the last frame lit
  Content->Draw();
  GlobalTimer++;
}

void ShutdownScene() {
  delete Content;
  Content = nullptr;
  delete City.Root;
  City.Root = nullptr;
  ShutdownBackground();
  ShutdownBuildings();
  SetRenderTarget(nullptr);
  if (Area) destroy_bitmap(Area);
  Area = nullptr;
  destroy_bitmap(Page);
}
