// The drawing paths that share work (a polyline's shared points, a solid's
// shared corners and its whole-solid rejection, the direct compositions)
// against the plain form of Line3f, page against page, on seeded random
// scenes: lines crossing every plane, text, and solids all round the eye.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/frame_counter.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/target.h"
#include "render/text.h"
#include "tests/reference_projection.h"
#include "tests/test_support.h"
#include "world/buildings.h"
#include "world/object3d.h"

namespace {

class FastPaths : public PageTest {
 protected:
  BITMAP* Reference = nullptr;
  std::mt19937 Rng{4242};
  void SetUp() override {
    PageTest::SetUp();
    SetupBuildings();
    Reference = create_bitmap_ex(8, 640, 480);
    clear_bitmap(Reference);
  }
  void TearDown() override {
    destroy_bitmap(Reference);
    ShutdownBuildings();
    PageTest::TearDown();
  }
  float Value(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Rng); }
  // A random camera somewhere round the origin, looking anywhere.
  void RandomMatrix() {
    SetupMatrixStack();
    alRotatef(Value(-180, 180), Value(-1, 1), Value(-1, 1), Value(-1, 1));
    alTranslatef(Value(-6, 6), Value(-6, 6), Value(-6, 6));
    if (Rng() & 1) alScalef(Value(0.2f, 3), Value(0.2f, 3), Value(0.2f, 3));
  }
  void ExpectSamePages(const char* what, int round) {
    for (int y = 0; y < 480; y++)
      ASSERT_EQ(memcmp(Page->line[y], Reference->line[y], 640), 0) << what << ", round " << round << ", row " << y;
  }
};

TEST_F(FastPaths, Line3fMatchesItsPlainForm) {
  for (int round = 0; round < 201; round++) {
    RandomMatrix();
    GlobalTimer = Rng();
    for (int i = 0; i < 25; i++) {
      float l[6];
      for (float& v : l) v = Value(-12, 12);
      SetColour((Rng() & 3) << 6);
      SetRenderTarget(Page);
      Line3f(l[0], l[1], l[2], l[3], l[4], l[5]);
      SetRenderTarget(Reference);
      Line3fReference(l[0], l[1], l[2], l[3], l[4], l[5]);
    }
    SetRenderTarget(Page);
    ExpectSamePages("lines", round);
  }
  EXPECT_GT(Lit(), 5000);
}

TEST_F(FastPaths, TextMatchesSegmentBySegmentDrawing) {
  const char* texts[] = {"Quarvex!", "Highest city reached: 12", "B8@Q?!.", "WWW MMM"};
  for (int round = 0; round < 101; round++) {
    RandomMatrix();
    GlobalTimer = Rng();
    SetColour((Rng() & 3) << 6);
    StartCapture();
    WriteText(round % 3, "%s", texts[round % 4]);
    StopCapture();
    // The same segments, already carried through the matrix, drawn one by
    // one in their plain form under the identity.
    SetRenderTarget(Reference);
    alPushMatrix();
    alLoadIdentity();
    for (const CapturedLine& l : CapturedLines) Line3fReference(l.wa[0], l.wa[1], l.wa[2], l.wb[0], l.wb[1], l.wb[2]);
    alPopMatrix();
    SetRenderTarget(Page);
    ExpectSamePages("text", round);
  }
  EXPECT_GT(Lit(), 2000);
}

TEST_F(FastPaths, SolidsMatchLineByLineDrawing) {
  int culled = 0, drawn = 0;
  for (int round = 0; round < 401; round++) {
    RandomMatrix();
    alTranslatef(Value(-10, 10), Value(-10, 10), Value(-10, 10));
    GlobalTimer = Rng();
    SetColour((Rng() & 3) << 6);
    Object3d* solid = GetBuilding(round % 4);
    StartCapture();
    DrawObject3d(solid);
    StopCapture();
    (CapturedLines.empty() ? culled : drawn)++;
    SetRenderTarget(Reference);
    for (int i = solid->NumLines - 1; i >= 0; i--) {
      const Object3dLine& l = solid->Lines[i];
      if (solid->Faces[l.Face1].Visible || solid->Faces[l.Face2].Visible)
        Line3fReference(l.Start[0], l.Start[1], l.Start[2], l.End[0], l.End[1], l.End[2]);
    }
    SetRenderTarget(Page);
    ExpectSamePages("solid", round);
  }
  EXPECT_GT(culled, 40) << "some solids lay wholly out of view";
  EXPECT_GT(drawn, 60);
  EXPECT_GT(Lit(), 2000);
}

}  // namespace
