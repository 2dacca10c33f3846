// Wireframe solids: face storage, per-face visibility deciding which lines
// are drawn, and the penetration test's answers, conservative ones included.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "program/display.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/target.h"
#include "tests/test_support.h"
#include "world/buildings.h"
#include "world/object3d.h"

namespace {

class Solids : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetupBuildings();
  }
  void TearDown() override {
    ShutdownBuildings();
    PageTest::TearDown();
  }
  // The indices of the lines of o drawn under the current matrix.
  static std::set<int> DrawnLines(Object3d* o) {
    StartCapture();
    DrawObject3d(o);
    std::set<int> drawn;
    for (const CapturedLine& c : CapturedLines)
      for (int i = 0; i < o->NumLines; i++)
        if (!memcmp(c.a, o->Lines[i].Start, sizeof c.a) && !memcmp(c.b, o->Lines[i].End, sizeof c.b))
          drawn.insert(i);
    EXPECT_EQ(drawn.size(), CapturedLines.size()) << "each line at most once";
    StopCapture();
    return drawn;
  }
};

TEST_F(Solids, FaceStoresAUnitNormalAndItsDistance) {
  Object3d* o = CreateObject3d(1, 1);
  EXPECT_EQ(CObj, o);
  co3dAddFace(0, 2, 0, 0, 1, 0);
  EXPECT_EQ(o->NumFaces, 1);
  EXPECT_EQ(o->Faces[0].Normal[0], 0.0f);
  EXPECT_EQ(o->Faces[0].Normal[1], 1.0f);
  EXPECT_EQ(o->Faces[0].Normal[2], 0.0f);
  EXPECT_EQ(o->Faces[0].Distance, 1.0f);
  EXPECT_EQ(o->Faces[0].Point[1], 1.0f);
  FreeObject3d(o);
  FreeObject3d(nullptr);
}

TEST_F(Solids, LinesAreBakedThroughTheMatrixWithTheRequestedColour) {
  Object3d* o = CreateObject3d(1, 2);
  alPushMatrix();
  alTranslatef(10, 0, 0);
  SetColour(ColourRed);
  co3dAddLine(0, 0, 1, 2, 3, 4, 5, 6);
  SetColour(ColourInherit);
  co3dAddLine(0, 0, 0, 0, 0, 0, 0, 0);
  alPopMatrix();
  EXPECT_EQ(o->Lines[0].Start[0], 11.0f);
  EXPECT_EQ(o->Lines[0].End[0], 14.0f);
  EXPECT_EQ(o->Lines[0].Colour, ColourRed);
  EXPECT_EQ(o->Lines[1].Colour, 255);
  EXPECT_EQ(o->NumLines, 2);
  FreeObject3d(o);
}

TEST_F(Solids, BoxFromAboveShowsOnlyItsTop) {
  // The eye 5 above the box's centre, looking down.
  alRotatef(90, 1, 0, 0);  // world -y becomes the view direction
  alTranslatef(0, -5, 0);
  std::set<int> drawn = DrawnLines(GetBuilding(BuildingBox));
  EXPECT_EQ(drawn, std::set<int>({0, 4, 8, 9}));  // lines 1, 5, 9 and 10
  EXPECT_GT(Lit(), 100) << "and they reach the page";
  Object3d* box = GetBuilding(BuildingBox);
  for (int f = 0; f < 6; f++) EXPECT_EQ(box->Faces[f].Visible, f == 2 ? 1 : 0) << f;
}

TEST_F(Solids, BoxFromPlusXShowsOnlyFaceZero) {
  alRotatef(-90, 0, 1, 0);  // looking along -x
  alTranslatef(-5, 0, 0);
  std::set<int> drawn = DrawnLines(GetBuilding(BuildingBox));
  EXPECT_EQ(drawn, std::set<int>({0, 1, 2, 3}));  // lines 1 to 4
  EXPECT_GT(Lit(), 100) << "and they reach the page";
}

TEST_F(Solids, EdgeOnFaceIsNotVisible) {
  // A face seen exactly edge-on (ApplyNormal 0) hides its own lines.
  Object3d* o = CreateObject3d(2, 3);
  co3dAddFace(1, 0, 0, 0, 0, 5);   // edge-on from the origin
  co3dAddFace(0, 0, -1, 0, 0, 5);  // facing the eye
  co3dAddLine(0, 0, 0, 0, 5, 1, 0, 5);
  co3dAddLine(0, 1, 0, 1, 5, 1, 1, 5);
  co3dAddLine(1, 1, 0, 2, 5, 1, 2, 5);
  EXPECT_EQ(DrawnLines(o), std::set<int>({1, 2}));
  FreeObject3d(o);
  Object3d* none = CreateObject3d(0, 0);
  EXPECT_TRUE(DrawnLines(none).empty());
  float a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
  EXPECT_EQ(QueryPenetration(none, a, b), 1);
  FreeObject3d(none);
}

TEST_F(Solids, ExplicitColoursAreSetAndInheritLeavesTheCaller) {
  Object3d* o = CreateObject3d(1, 2);
  co3dAddFace(0, 0, -1, 0, 0, 5);
  SetColour(ColourInherit);
  co3dAddLine(0, 0, 0, 0, 5, 1, 0, 5);  // drawn last to first: this one comes second
  SetColour(ColourBlue);
  co3dAddLine(0, 0, 0, 1, 5, 1, 1, 5);
  SetColour(ColourRed);
  DrawObject3d(o);
  EXPECT_EQ(CurrentColour, ColourBlue);
  FreeObject3d(o);
}

TEST_F(Solids, PenetrationCases) {
  Object3d* cube = GetBuilding(BuildingBox);  // the planes x, y, z = +/-1
  const struct {
    const char* what;
    float a[3], b[3];
    int result;
  } cases[] = {
      {"through the middle", {-3, 0, 0}, {3, 0, 0}, 1},
      {"wholly inside", {0.1f, 0.2f, 0.3f}, {-0.5f, 0.5f, 0}, 1},
      {"starting inside, leaving", {0, 0, 0}, {5, 0, 0}, 1},
      {"entering and stopping inside", {0, 5, 0}, {0, 0.5f, 0}, 1},
      {"both beyond one plane, however long", {2, -100, -100}, {3, 100, 100}, 0},
      {"passing beside it", {-3, 2, 0}, {3, 2, 0}, 0},
      {"corner: no single plane separates it", {2, 0.5f, 0}, {0.5f, 2, 0}, 1},
      {"start on a face plane, outside the cube", {1, 5, 0}, {1, 3, 0}, 0},
      {"end exactly on the plane of a face", {2, 0, 0}, {1, 0, 0}, 1},
      {"outside, ending short of the face", {3, 0, 0}, {1.5f, 0, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryPenetration(cube, c.a, c.b), c.result) << c.what;
}

}  // namespace

namespace {

// A solid wholly outside the view issues no lines at all, and the page is
// exactly what drawing every line would have given: nothing. A solid that
// reaches into the view by a hair is drawn line by line, like any other.
TEST_F(Solids, SolidsOutOfViewIssueNoLines) {
  Object3d* box = GetBuilding(BuildingBox);
  const struct {
    const char* where;
    float x, y, z;
    bool culled;
  } cases[] = {
      {"behind the eye", 0, 0, -5, true},  {"far right", 40, 0, 10, true},
      {"far left", -40, 0, 10, true},      {"far above", 0, 40, 10, true},
      {"far below", 0, -40, 10, true},     {"in front", 0, 0, 10, false},
      {"across the near plane", 0, 0, 1.2f, false},
      {"just inside the right edge", 10.9f, 0, 10, false},
  };
  for (const auto& c : cases) {
    clear_bitmap(Page);
    alPushMatrix();
    alTranslatef(c.x, c.y, c.z);
    std::set<int> issued = DrawnLines(box);
    // The same lines one by one through Line3f, on a second page.
    BITMAP* reference = create_bitmap_ex(8, 640, 480);
    clear_bitmap(reference);
    SetRenderTarget(reference);
    for (int i = box->NumLines - 1; i >= 0; i--)
      if (box->Faces[box->Lines[i].Face1].Visible || box->Faces[box->Lines[i].Face2].Visible)
        Line3f(box->Lines[i].Start, box->Lines[i].End);
    SetRenderTarget(Page);
    alPopMatrix();
    EXPECT_EQ(issued.empty(), c.culled) << c.where;
    for (int y = 0; y < 480; y++)
      ASSERT_EQ(memcmp(Page->line[y], reference->line[y], 640), 0) << c.where << ", row " << y;
    destroy_bitmap(reference);
  }
}

}  // namespace
