// Line3f through the page: clipping, projection and the hand-over to DoLine.
#include <gtest/gtest.h>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "tests/test_support.h"

namespace {

using Projection = PageTest;

// Pixels to 16.16 fixed point, truncating: Fx(320) is 320 * 65536.
int Fx(double v) { return static_cast<int>(v * 65536.0); }

// Only y is scaled, by 4/3, so a height of 0.75 fills the same share of the page as a width of 1.
TEST_F(Projection, AspectCorrectionStretchesY) {
  float out[3];
  Transform3f(0, 0.75f, 1, out);
  EXPECT_EQ(out[1], 1.0f);
  Transform3f(2, 3, 4, out);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 3.0f * 1.3333334f);
  EXPECT_EQ(out[2], 4.0f);
}

// Project3f divides by z and scales about the centre, with y upwards: on 640 x 480, x = 320 + 319
// * x/z and y = 240 - 239 * y/z. Thus {1, 0, 10} gives 320 + 31.9 = 351.9. It applies no aspect
// correction; its input is already transformed.
TEST_F(Projection, ScreenMapping) {
  const struct {
    float p[3];
    double x, y;
  } cases[] = {
      {{0, 0, 1}, 320, 240}, {{1, 0, 1}, 639, 240}, {{-1, 0, 1}, 1, 240},
      {{0, 1, 1}, 320, 1},   {{0, -1, 1}, 320, 479}, {{2, 0, 2}, 639, 240},
      {{1, 0, 10}, 351.9, 240},
  };
  for (const auto& c : cases) {
    int out[2];
    Project3f(c.p, out);
    EXPECT_EQ(out[0], ftofix(static_cast<float>(c.x))) << c.p[0] << "," << c.p[1] << "," << c.p[2];
    EXPECT_EQ(out[1], ftofix(static_cast<float>(c.y)));
  }
  UsePage(1024, 768);
  int out[2];
  float right[3] = {1, -1, 1};
  Project3f(right, out);
  EXPECT_EQ(out[0], Fx(1023));
  EXPECT_EQ(out[1], Fx(767));
}

// The end at z = 0.5 is cut at z = 1. Both ends lie on the axis, so they project to one point and
// the stroke has zero length.
TEST_F(Projection, NearClipDrawsASinglePointAtTheCentre) {
  StartCapture();
  Line3f(0, 0, 0.5f, 0, 0, 3);
  ASSERT_EQ(CapturedStrokes.size(), 1u);
  EXPECT_EQ(CapturedStrokes[0].a[0], Fx(320));
  EXPECT_EQ(CapturedStrokes[0].a[1], Fx(240));
  EXPECT_EQ(CapturedStrokes[0].b[0], Fx(320));
  EXPECT_EQ(CapturedStrokes[0].b[1], Fx(240));
  EXPECT_EQ(Pixel(320, 240), 31);
  EXPECT_EQ(Lit(), 1);
}

TEST_F(Projection, ClippedAtBothSidesAcrossTheRow) {
  StartCapture();
  // The side planes are x = -z and x = z, so at depth 2 the ends are cut to -2 and 2.
  Line3f(-5, 0, 2, 5, 0, 2);
  ASSERT_EQ(CapturedStrokes.size(), 1u);
  // The right end projects to 639, which the rasteriser clamps to 638; the
  // left one to 1 within the rounding of two single-precision clips.
  EXPECT_NEAR(CapturedStrokes[0].a[0], Fx(1), 4);
  // Strokes hold the ends as they are after the rasteriser's clamp, hence 638 and not 639.
  EXPECT_EQ(CapturedStrokes[0].b[0], Fx(638));
  for (int x = 1; x <= 638; x++) ASSERT_EQ(Pixel(x, 240), 31) << x;
  EXPECT_EQ(Pixel(0, 240), 0);
  EXPECT_EQ(Pixel(639, 240), 0);
}

TEST_F(Projection, TrivialRejection) {
  StartCapture();
  // In each case both ends are outside one shared plane, which is enough to reject the line
  // without clipping.
  const float cases[][6] = {
      {-100, 50, 0.9f, 100, -50, 0.5f},  // both nearer than z = 1
      {0, 5, 2, 1, 9, 3},                // above
      {5, 0, 2, 9, 1, 3},                // right
      {0, -5, 2, 1, -9, 3},              // below
      {-5, 0, 2, -9, 1, 3},              // left
  };
  for (const auto& c : cases) Line3f(c[0], c[1], c[2], c[3], c[4], c[5]);
  // The calls are still recorded as lines; no stroke follows because DoLine is never reached.
  EXPECT_EQ(CapturedLines.size(), 5u);
  EXPECT_TRUE(CapturedStrokes.empty());
  EXPECT_EQ(Lit(), 0);
}

TEST_F(Projection, TwoDimensionalDrawingGoesThroughTheMatrix) {
  alTranslatef(0, 0, 10);
  StartCapture();
  Line2f(0, 0, 1, 0);
  ASSERT_EQ(CapturedStrokes.size(), 1u);
  EXPECT_EQ(CapturedStrokes[0].a[0], Fx(320));
  EXPECT_EQ(CapturedStrokes[0].b[0], ftofix(320.0f + 319.0f * 0.1f));
  EXPECT_EQ(CapturedStrokes[0].a[1], Fx(240));
  // The end at 351.9 spills partial light into column 352, which is left unchecked.
  for (int x = 320; x <= 351; x++) EXPECT_NE(Pixel(x, 240), 0) << x;
  EXPECT_EQ(Pixel(353, 240), 0);
  float a[2] = {0, 0}, b[2] = {1, 0};
  CapturedStrokes.clear();
  Line2f(a, b);
  EXPECT_EQ(CapturedStrokes.size(), 1u);
}

// After correction y = 0.75 * 4/3 = 1 = z, exactly on the plane, so the plane itself must count as
// inside.
TEST_F(Projection, PointOnTheTopPlaneLandsOnRowOne) {
  StartCapture();
  Line3f(0, 0.75f, 1, 0, 0.75f, 1);
  ASSERT_EQ(CapturedStrokes.size(), 1u);
  EXPECT_EQ(CapturedStrokes[0].a[1], Fx(1));
  EXPECT_EQ(Pixel(320, 1), 31);
}

TEST_F(Projection, CornerMissIsClippedPlaneByPlane) {
  // Each end is outside a different side plane: not rejected, clipped right
  // then top, and the rasteriser clamps the right end.
  StartCapture();
  // Corrected, the ends are (3, 0) and (0, 4) at depth 2. Clipping right gives (2, 1.33) and
  // clipping top gives (1.5, 2), so the stroke crosses about 80 rows in the corner.
  Line3f(3, 0, 2, 0, 3, 2);
  ASSERT_EQ(CapturedStrokes.size(), 1u);
  EXPECT_EQ(CapturedStrokes[0].a[0], Fx(638));
  EXPECT_EQ(CapturedStrokes[0].b[1], Fx(1));
  EXPECT_GT(Lit(), 50);
}

TEST_F(Projection, PointerFormMatchesTheSixFloatForm) {
  StartCapture();
  float a[3] = {-1, 0.5f, 3}, b[3] = {2, -0.25f, 6};
  Line3f(a, b);
  Line3f(-1, 0.5f, 3, 2, -0.25f, 6);
  ASSERT_EQ(CapturedStrokes.size(), 2u);
  // Compared byte for byte: the two forms must agree with no rounding tolerance.
  EXPECT_EQ(memcmp(&CapturedStrokes[0], &CapturedStrokes[1], sizeof(CapturedStroke)), 0);
}

}  // namespace
