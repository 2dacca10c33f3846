// The four building shapes: counts, planes and the rubble's placement.
#include <gtest/gtest.h>

#include <cmath>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "world/buildings.h"

namespace {

// Checks the four building models through the face and line tables that GetBuilding hands out. The
// fixture sets up the matrix stack before the buildings and releases the buildings after each
// test. Planes are read as Normal · p = Distance, so the tests put known points, such as the
// spire's apex, into that equation. Lines are checked by their end points and by the indices of
// the two faces they belong to.
class Buildings : public testing::Test {
 protected:
  void SetUp() override {
    SetupMatrixStack();
    SetupBuildings();
  }
  void TearDown() override { ShutdownBuildings(); }
};

TEST_F(Buildings, CountsAndLookUp) {
  const int counts[4][2] = {{6, 12}, {10, 24}, {9, 16}, {1, 8}};
  for (int i = 0; i < 4; i++) {
    ASSERT_NE(GetBuilding(i), nullptr);
    EXPECT_EQ(GetBuilding(i)->NumFaces, counts[i][0]) << i;
    EXPECT_EQ(GetBuilding(i)->NumLines, counts[i][1]) << i;
    for (int l = 0; l < GetBuilding(i)->NumLines; l++) {
      const Object3dLine& line = GetBuilding(i)->Lines[l];
      EXPECT_EQ(line.Colour, ColourInherit);
      EXPECT_GE(line.Face1, 0);
      // Face1 and Face2 index Faces, so with 6 faces the box may use 0 to 5.
      EXPECT_LT(line.Face2, counts[i][0]);
    }
  }
  EXPECT_EQ(GetBuilding(4), nullptr);
  EXPECT_EQ(GetBuilding(3), BuildingList[BuildingRubble]);
  // Building the models must leave no colour request and no pushed matrix behind for later
  // drawing.
  EXPECT_EQ(RequestedColour, ColourInherit);
  EXPECT_EQ(CurrentMatrix, &MatrixStack[0]);
}

TEST_F(Buildings, TowerSidesTouchTheRim) {
  Object3d* tower = GetBuilding(BuildingTower);
  for (int k = 0; k < 8; k++) {
    const Object3dFace& f = tower->Faces[2 + k];
    EXPECT_EQ(f.Normal[1], 0.0f) << k;
    EXPECT_NEAR(std::hypot(f.Normal[0], f.Normal[2]), 1.0, 1e-6) << k;
    // The corners lie at radius 1, so the middle of each of the eight sides is cos(22.5°), about
    // 0.924, from the axis.
    EXPECT_NEAR(f.Distance, std::cos(M_PI / 8), 1e-6) << k;
  }
  // Vertex 0 on +z, vertex 2 on +x: the first bottom edge starts at (0, -1, 1).
  EXPECT_EQ(tower->Lines[0].Start[0], 0.0f);
  EXPECT_EQ(tower->Lines[0].Start[2], 1.0f);
  EXPECT_NEAR(tower->Lines[3].End[0], 1.0, 1e-6);  // the second bottom edge ends at vertex 2
  EXPECT_EQ(tower->Lines[2].Face1, 2);
  EXPECT_EQ(tower->Lines[23].Face2, 2) << "the last upright wraps round to side 0";
}

TEST_F(Buildings, SpireSidesPassThroughTheApex) {
  Object3d* spire = GetBuilding(BuildingSpire);
  for (int k = 0; k < 8; k++) {
    const Object3dFace& f = spire->Faces[1 + k];
    // At the apex (0, 1, 0) the plane equation shrinks to Normal[1] = Distance.
    EXPECT_NEAR(f.Distance, f.Normal[1], 1e-6) << k;
    EXPECT_NEAR(f.Distance, 0.419, 1e-3) << k;
    float apex[3] = {0, 1, 0};
    EXPECT_NEAR(f.Normal[0] * apex[0] + f.Normal[1] * apex[1] + f.Normal[2] * apex[2] - f.Distance, 0, 1e-6);
  }
  EXPECT_EQ(spire->Lines[1].End[1], 1.0f);
}

TEST_F(Buildings, RubbleLiesOnTheBasePlane) {
  Object3d* rubble = GetBuilding(BuildingRubble);
  EXPECT_EQ(rubble->Faces[0].Normal[1], 1.0f);
  EXPECT_EQ(rubble->Faces[0].Distance, -1.0f);
  // Rubble points are whole numbers times 0.04, so 18 gives the greatest reach, 0.72.
  const float first[6] = {0.04f * 3, -1, 0.04f * 15, 0.04f * 4, -1, 0.04f * 8};
  EXPECT_FLOAT_EQ(rubble->Lines[0].Start[0], first[0]);
  EXPECT_FLOAT_EQ(rubble->Lines[0].Start[2], first[2]);
  EXPECT_FLOAT_EQ(rubble->Lines[0].End[0], first[3]);
  EXPECT_FLOAT_EQ(rubble->Lines[7].End[2], 0.04f * -18);
  for (int i = 0; i < 8; i++) {
    EXPECT_FLOAT_EQ(rubble->Lines[i].Start[1], -1.0f);
    EXPECT_EQ(rubble->Lines[i].Face1, 0);
    EXPECT_EQ(rubble->Lines[i].Face2, 0);
    EXPECT_LE(std::fabs(rubble->Lines[i].End[0]), 0.72f + 1e-6f);
  }
}

TEST_F(Buildings, ShutdownTwiceIsHarmless) {
  ShutdownBuildings();
  EXPECT_EQ(BuildingList[0], nullptr);
  ShutdownBuildings();
  // TearDown shuts down once more, so it is given a built list again.
  SetupBuildings();  // for TearDown
}

}  // namespace
