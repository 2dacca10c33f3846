// Building shapes, built once under the identity. The octagon's angles are
// computed per vertex in single precision, the ninth like the others rather
// than copied from the first.
#include "world/buildings.h"

#include <allegro.h>

#include <cmath>

#include "render/colour.h"
#include "render/matrix_stack.h"

Object3d* BuildingList[NumBuildings];

namespace {

// The ninth entry lets the builders read vertex k + 1 at k = 7 without wrapping the index.
struct Octagon {
  float s[9], c[9];
  Octagon() {
    for (int k = 0; k <= 8; k++) {
      float theta = static_cast<float>(k) * 2.0f * static_cast<float>(M_PI) / 8.0f;
      s[k] = sinf(theta);
      c[k] = cosf(theta);
    }
  }
};

// The first two arguments of each line are the faces that meet at that edge, so they depend on the
// order in which the cube's faces were added.
void BuildBox() {
  co3dAddCubeFaces();
  co3dAddLine(0, 2, 1, 1, -1, 1, 1, 1);
  co3dAddLine(0, 3, 1, -1, -1, 1, -1, 1);
  co3dAddLine(0, 4, 1, -1, 1, 1, 1, 1);
  co3dAddLine(0, 5, 1, -1, -1, 1, 1, -1);
  co3dAddLine(1, 2, -1, 1, -1, -1, 1, 1);
  co3dAddLine(1, 3, -1, -1, -1, -1, -1, 1);
  co3dAddLine(1, 4, -1, -1, 1, -1, 1, 1);
  co3dAddLine(1, 5, -1, -1, -1, -1, 1, -1);
  co3dAddLine(2, 4, -1, 1, 1, 1, 1, 1);
  co3dAddLine(2, 5, -1, 1, -1, 1, 1, -1);
  co3dAddLine(3, 4, -1, -1, 1, 1, -1, 1);
  co3dAddLine(3, 5, -1, -1, -1, 1, -1, -1);
}

// Face 0 is the top, face 1 the bottom and face 2 + k the side between rim vertices k and k + 1.
void BuildTower(const Octagon& o) {
  co3dAddFace(0, 1, 0, 0, 1, 0);
  co3dAddFace(0, -1, 0, 0, -1, 0);
  for (int k = 0; k < 8; k++) {
    // The normal is the rim edge turned a quarter in the ground plane. For k = 0 it is about
    // (0.29, 0, 0.71), pointing outwards between the two vertices.
    co3dAddFace(o.c[k] - o.c[k + 1], 0, o.s[k + 1] - o.s[k], o.s[k], -1, o.c[k]);
    co3dAddLine(1, 2 + k, o.s[k], -1, o.c[k], o.s[k + 1], -1, o.c[k + 1]);
    co3dAddLine(0, 2 + k, o.s[k], 1, o.c[k], o.s[k + 1], 1, o.c[k + 1]);
    // The upright at vertex k + 1 joins sides k and k + 1; the modulo closes the ring, so k = 7
    // joins faces 9 and 2.
    co3dAddLine(2 + k, 2 + (k + 1) % 8, o.s[k + 1], -1, o.c[k + 1], o.s[k + 1], 1, o.c[k + 1]);
  }
}

// Face 0 is the base and face 1 + k a slope, one lower than in the tower because there is no top
// face.
void BuildSpire(const Octagon& o) {
  co3dAddFace(0, -1, 0, 0, -1, 0);
  for (int k = 0; k < 8; k++) {
    // Apex to rim vertex k + 1, crossed with the rim edge: outwards and up.
    float normal[3];
    // The apex is at y = 1 and the rim at y = -1, hence the drop of 2.
    float ax = o.s[k + 1], ay = -2.0f, az = o.c[k + 1];
    float bx = o.s[k + 1] - o.s[k], by = 0.0f, bz = o.c[k + 1] - o.c[k];
    cross_product_f(ax, ay, az, bx, by, bz, &normal[0], &normal[1], &normal[2]);
    co3dAddFace(normal[0], normal[1], normal[2], o.s[k], -1, o.c[k]);
    co3dAddLine(0, 1 + k, o.s[k], -1, o.c[k], o.s[k + 1], -1, o.c[k + 1]);
    co3dAddLine(1 + k, 1 + (k + 1) % 8, o.s[k + 1], -1, o.c[k + 1], 0, 1, 0);
  }
}

void BuildRubble() {
  static const float Cracks[8][6] = {
      {3, 0, 15, 4, 0, 8},     {4, 0, 8, -3, 0, 0},     {-2, 0, 18, -8, 0, 5},
      {-8, 0, 5, 1, 0, -5},    {1, 0, -5, 16, 0, -2},   {1, 0, -5, -9, 0, -16},
      {-9, 0, -16, -14, 0, -12}, {-3, 0, -9, 4, 0, -18}};
  // Moving before scaling keeps the drop a full unit, down to the ground plane; the other way
  // round it would shrink to 0.04.
  alTranslatef(0, -1, 0);
  // The largest crack coordinate, 18, becomes 0.72 and stays within the -1..1 frame.
  alScalef(0.04f, 0.04f, 0.04f);
  co3dAddFace(0, 1, 0, 0, -1, 0);
  // The pattern is flat, so both sides of every line name its single face.
  for (const float* c : Cracks) co3dAddLine(0, 0, c[0], c[1], c[2], c[3], c[4], c[5]);
}

}  // namespace

void SetupBuildings() {
  // Faces, then lines, in the order of the building indices. These must match what the builders
  // add: the tower has 2 + 8 faces and 3 * 8 lines, the spire 1 + 8 and 2 * 8.
  static const int Capacity[NumBuildings][2] = {{6, 12}, {10, 24}, {9, 16}, {1, 8}};
  Octagon octagon;
  SetColour(ColourInherit);
  for (int i = 0; i < NumBuildings; i++) {
    BuildingList[i] = CreateObject3d(Capacity[i][0], Capacity[i][1]);
    alPushMatrix();
    alLoadIdentity();
    switch (i) {
      case BuildingBox: BuildBox(); break;
      case BuildingTower: BuildTower(octagon); break;
      case BuildingSpire: BuildSpire(octagon); break;
      default: BuildRubble(); break;
    }
    alPopMatrix();
  }
}

Object3d* GetBuilding(int index) { return index <= 3 ? BuildingList[index] : nullptr; }

void ShutdownBuildings() {
  for (int i = NumBuildings - 1; i >= 0; i--) {
    FreeObject3d(BuildingList[i]);
    BuildingList[i] = nullptr;
  }
}
