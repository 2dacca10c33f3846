// The scenery: the ring's list, the ground grid's anchor and what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "tests/test_support.h"
#include "world/background.h"

namespace {

class Background : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetupBackground();
  }
  void TearDown() override {
    ShutdownBackground();
    PageTest::TearDown();
  }
  // Draws the scenery for a camera at (x, y, z) looking along +z, capturing
  // every segment with its world coordinates.
  void DrawFrom(float x, float y, float z) {
    alPushMatrix();
    alTranslatef(-x, -y, -z);
    StartCapture();
    AddBackground();
    StopCapture();
    alPopMatrix();
    for (CapturedLine& l : CapturedLines) {
      l.wa[0] += x, l.wa[1] += y, l.wa[2] += z;
      l.wb[0] += x, l.wb[1] += y, l.wb[2] += z;
    }
  }
};

TEST_F(Background, RingListSizes) {
  int floats = 0;
  for (const float* p = BackgroundGeometry;; floats++) {
    int n = static_cast<int>(*p);
    if (n == 0) break;
    floats += 3 * n;
    p += 1 + 3 * n;
  }
  EXPECT_EQ(floats + 1, 127);
  EXPECT_EQ(BackgroundGeometry[0], 5.0f);
  EXPECT_EQ(BackgroundGeometry[1], 0.0f);
  EXPECT_EQ(BackgroundGeometry[3], 10.0f) << "x = 0 lies on +z at radius 10";
  EXPECT_FLOAT_EQ(BackgroundGeometry[1 + 3 * 2 + 1], 1.8f) << "(13, 18): 1.8 high";

  const float emptyOutline[] = {0};
  SetupBackgroundFrom(emptyOutline);
  EXPECT_EQ(BackgroundGeometry[0], 0.0f);
  DrawFrom(0, 5, 0);
  EXPECT_EQ(CapturedLines.size(), 400u) << "the dots only";
}

TEST_F(Background, MountainConversionPrecision) {
  // (55, 16) of the second polyline: float x/100, then double sine and cosine.
  const float* second = BackgroundGeometry + 1 + 5 * 3;
  ASSERT_EQ(second[0], 3.0f);
  const float* point = second + 1 + 2 * 3;
  double bearing = M_PI * static_cast<double>(55.0f / 100.0f);
  EXPECT_EQ(point[0], static_cast<float>(10.0 * sin(bearing)));
  EXPECT_EQ(point[1], 16.0f / 10.0f);
  EXPECT_EQ(point[2], static_cast<float>(10.0 * cos(bearing)));
}

TEST_F(Background, GridAnchorsRoundTowardsZero) {
  const struct {
    float camera, first, last;
  } cases[] = {{150, -900, 1000}, {-150, -1100, 800}, {0, -1000, 900}, {99.5f, -1000, 900}};
  for (const auto& c : cases) {
    DrawFrom(c.camera, 5, 0);
    ASSERT_EQ(CapturedLines.size(), 426u);
    float low = 1e9f, high = -1e9f;
    for (size_t i = 0; i < 400; i++) {  // the dots come first
      // A "." standing on the ground: its cell is centred on y = 0, so the
      // dot itself sits at the foot of the cell.
      EXPECT_FLOAT_EQ(CapturedLines[i].wa[1], -0.5f);
      low = std::min(low, CapturedLines[i].wa[0]);
      high = std::max(high, CapturedLines[i].wa[0]);
    }
    // A dot's ink sits 0.1 left of its cell's centre.
    EXPECT_NEAR(low, c.first - 0.1f, 1e-3f) << c.camera;
    EXPECT_NEAR(high, c.last - 0.1f, 1e-3f) << c.camera;
    EXPECT_EQ(CurrentColour, ColourBlue);
  }
}

TEST_F(Background, MountainsTravelWithTheCamera) {
  BackgroundRotation = 30;
  DrawFrom(10, 5, 20);
  std::vector<CapturedLine> low(CapturedLines.begin() + 400, CapturedLines.end());
  DrawFrom(10, 500, 20);
  ASSERT_EQ(low.size(), 26u);
  for (size_t i = 0; i < low.size(); i++) {
    const CapturedLine& high = CapturedLines[400 + i];
    EXPECT_NEAR(high.wa[0], low[i].wa[0], 1e-3f);
    EXPECT_NEAR(high.wa[1] - 500, low[i].wa[1] - 5, 1e-3f);
    float r = std::hypot(low[i].wa[0] - 10, low[i].wa[2] - 20);
    EXPECT_NEAR(r, 10.0f, 1e-3f) << "on the ring of radius 10 round the camera";
  }
  EXPECT_EQ(CurrentMatrix, &MatrixStack[0]);
}

TEST_F(Background, RandomiseAndShutdown) {
  SeedRandom(8);
  RandomiseBackground();
  EXPECT_GE(BackgroundRotation, 0.0f);
  EXPECT_LE(BackgroundRotation, 360.0f);
  ShutdownBackground();
  EXPECT_EQ(BackgroundGeometry, nullptr);
  ShutdownBackground();  // before a set-up, or twice: nothing happens
  SetupBackground();
}

}  // namespace
