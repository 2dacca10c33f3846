#include "screens/hud.h"

#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/target.h"
#include "render/text.h"
#include "world/background.h"
#include "world/city_map.h"

void PushWorldView(const float* camera) {
  float view[16];
  alCopyInvertMatrix(camera, view);
  alPushMatrix();
  alMultMatrix(view);
}

void DrawWorldFrom(const float* camera) {
  PushWorldView(camera);
  AddBackground();
  City.Draw();
  alPopMatrix();
}

void AddHud() {
  SetColour(ColourGreen);
  Line3f(0, 0.25f, 1, 0, 0.05f, 1);
  Line3f(0, -0.25f, 1, 0, -0.05f, 1);
  Line3f(0.25f, 0, 1, 0.05f, 0, 1);
  Line3f(-0.25f, 0, 1, -0.05f, 0, 1);

  alPushMatrix();
  alTranslatef(0, 10.5f, 20);
  WriteText(TextCentre, "Altitude %0.2f", static_cast<double>(PlayerView[13]));
  alTranslatef(0, -1.5f, 0);
  WriteText(TextCentre, "Distance %0.2f", static_cast<double>(City.GetDistanceFromTarget(PlayerView + 12)));
  alTranslatef(-20, 5.5f, 0);
  // The top left corner's line sits on the picture's first row and column;
  // lines wider than one pixel would reach past them, so they come in by
  // the extra width (at depth 20 the 4:3 area is 40 units by 30).
  if (Picture.LineWeight > 1) {
    const float extra = static_cast<float>(Picture.LineWeight - 1);
    alTranslatef(extra * 20.0f / Picture.ScaleX, -extra * 15.0f / static_cast<float>((Picture.Height >> 1) - 1), 0);
  }
  if (Teaching.Practice)
    WriteText(TextLeft, "Practice");
  else
    WriteText(TextLeft, "Missiles %d", NumMissiles);
  alPopMatrix();
}
