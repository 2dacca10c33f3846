// Building and drawing solids. Visibility is decided once per face per draw
// and shared by every line bordering that face.
#include "world/object3d.h"

#include <allegro.h>

#include <cmath>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"

Object3d* CObj;

Object3d* CreateObject3d(int faces, int lines) {
  Object3d* o = new Object3d;
  o->Lines = new Object3dLine[lines];
  o->Faces = new Object3dFace[faces];
  o->NumLines = 0;
  o->NumFaces = 0;
  CObj = o;
  return o;
}

void co3dAddFace(float nx, float ny, float nz, float px, float py, float pz) {
  Object3dFace& f = CObj->Faces[CObj->NumFaces++];
  float factor = static_cast<float>(1.0 / sqrt(static_cast<double>(nx * nx + ny * ny + nz * nz)));
  f.Normal[0] = nx * factor;
  f.Normal[1] = ny * factor;
  f.Normal[2] = nz * factor;
  f.Point[0] = px;
  f.Point[1] = py;
  f.Point[2] = pz;
  f.Distance = f.Normal[0] * px + f.Normal[1] * py + f.Normal[2] * pz;
  f.Visible = 0;
}

void co3dAddLine(int face1, int face2, float x1, float y1, float z1, float x2, float y2, float z2) {
  Object3dLine& l = CObj->Lines[CObj->NumLines];
  l.Colour = RequestedColour;
  l.Face1 = face1;
  l.Face2 = face2;
  apply_matrix_f(CurrentMatrix, x1, y1, z1, &l.Start[0], &l.Start[1], &l.Start[2]);
  apply_matrix_f(CurrentMatrix, x2, y2, z2, &l.End[0], &l.End[1], &l.End[2]);
  CObj->NumLines++;
}

void DrawObject3d(Object3d* object) {
  Object3dFace* faces = object->Faces;
  for (int i = object->NumFaces - 1; i >= 0; i--)
    faces[i].Visible = ApplyNormal(faces[i].Normal, faces[i].Point) > 0.0f ? 1 : 0;
  for (int i = object->NumLines - 1; i >= 0; i--) {
    const Object3dLine& l = object->Lines[i];
    if (faces[l.Face1].Visible || faces[l.Face2].Visible) {
      SetColour(l.Colour);
      Line3f(l.Start, l.End);
    }
  }
}

static inline float PlaneSide(const Object3dFace& f, const float* p) {
  return f.Normal[0] * p[0] + f.Normal[1] * p[1] + f.Normal[2] * p[2] - f.Distance;
}

int QueryPenetration(const Object3d* object, const float* a, const float* b) {
  const Object3dFace* faces = object->Faces;
  int n = object->NumFaces;
  for (int i = n - 1; i >= 0; i--) {
    float sa = PlaneSide(faces[i], a);
    if (sa <= 0.0f) continue;
    float sb = PlaneSide(faces[i], b);
    if (sb > 0.0f) return 0;  // both ends strictly outside this plane
    if (sb == 0.0f) continue;
    // Crosses from outside to inside: is the crossing inside every other plane?
    float t = sa / (sa - sb);
    float c[3];
    for (int k = 0; k < 3; k++) c[k] = a[k] * (1.0f - t) + b[k] * t;
    bool outside = false;
    for (int j = n - 1; j >= 0 && !outside; j--)
      if (j != i && PlaneSide(faces[j], c) > 0.0f) outside = true;
    if (!outside) return 1;
  }
  return 1;
}

void co3dAddCubeFaces() {
  static const float Normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const float* n : Normals) co3dAddFace(n[0], n[1], n[2], n[0], n[1], n[2]);
}

void FreeObject3d(Object3d* object) {
  if (!object) return;
  delete[] object->Lines;
  delete[] object->Faces;
  delete object;
}
