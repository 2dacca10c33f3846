// Building and drawing solids. Visibility is decided once per face per draw
// and shared by every line bordering that face.
#include "world/object3d.h"

#include <allegro.h>

#include <cmath>
#include <cstring>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"

Object3d* CObj;
Object3dState Object3dDraws;

Object3d* CreateObject3d(int faces, int lines) {
  Object3d* o = new Object3d;
  o->Lines = new Object3dLine[lines];
  o->Faces = new Object3dFace[faces];
  o->NumLines = 0;
  o->NumFaces = 0;
  o->LineEnds = new int[lines][2];
  o->NumPoints = 0;
  o->Points = new CameraPoint[2 * lines];
  o->PointDraw = new unsigned int[2 * lines]();
  for (int k = 0; k < 3; k++) {
    o->BoundMin[k] = INFINITY;
    o->BoundMax[k] = -INFINITY;
  }
  CObj = o;
  return o;
}

// The index of an end point among the solid's distinct points, added if new.
static int PointIndex(Object3d* o, const float* p) {
  for (int i = 0; i < o->NumLines; i++)
    for (int end = 0; end < 2; end++) {
      const float* q = end ? o->Lines[i].End : o->Lines[i].Start;
      if (!memcmp(p, q, 3 * sizeof(float))) return o->LineEnds[i][end];
    }
  return o->NumPoints++;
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
  ApplyMatrix(*CurrentMatrix, x1, y1, z1, l.Start);
  ApplyMatrix(*CurrentMatrix, x2, y2, z2, l.End);
  int* ends = CObj->LineEnds[CObj->NumLines];
  ends[0] = PointIndex(CObj, l.Start);
  ends[1] = memcmp(l.Start, l.End, sizeof l.Start) ? PointIndex(CObj, l.End) : ends[0];
  for (int k = 0; k < 3; k++) {
    CObj->BoundMin[k] = std::fmin(CObj->BoundMin[k], std::fmin(l.Start[k], l.End[k]));
    CObj->BoundMax[k] = std::fmax(CObj->BoundMax[k], std::fmax(l.Start[k], l.End[k]));
  }
  CObj->NumLines++;
}

// A point of the solid under the current matrix, transformed once per draw.
static inline CameraPoint& DrawPoint(Object3d* o, int index, const float* p) {
  CameraPoint& c = o->Points[index];
  if (o->PointDraw[index] != Object3dDraws.DrawNumber) {
    o->PointDraw[index] = Object3dDraws.DrawNumber;
    TransformPoint(p[0], p[1], p[2], c);
  }
  return c;
}

// True when every line end of the solid lies well outside one plane of the
// view (after the aspect correction), so that Line3f would reject every one
// of its lines: then none is issued. The test is on the sphere round the
// bounding box, with its radius grown through the current matrix by a bound
// on how far that can stretch it, and a margin far above float rounding.
static bool OutOfView(const Object3d* o) {
  if (o->NumLines == 0) return false;
  float centre[3], half[3];
  for (int k = 0; k < 3; k++) {
    centre[k] = (o->BoundMin[k] + o->BoundMax[k]) * 0.5f;
    half[k] = (o->BoundMax[k] - o->BoundMin[k]) * 0.5f;
  }
  const MATRIX_f& m = *CurrentMatrix;
  float stretch = 0;  // the Frobenius norm bounds the matrix's largest stretch
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) stretch += m.v[r][c] * m.v[r][c];
  float radius = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]) *
                 std::sqrt(stretch) * 1.3333334f;
  float c[3];
  Transform3f(centre[0], centre[1], centre[2], c);
  float margin = 1.01f * radius + 1e-3f * (std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) + 1.0f);
  float side = 1.4142136f * margin;  // the side planes lean at 45 degrees
  return c[2] + margin < 1.0f || c[0] - c[2] > side || c[0] + c[2] < -side || c[1] - c[2] > side ||
         c[1] + c[2] < -side;
}

void DrawObject3d(Object3d* object) {
  Object3dFace* faces = object->Faces;
  for (int i = object->NumFaces - 1; i >= 0; i--)
    faces[i].Visible = ApplyNormal(faces[i].Normal, faces[i].Point) > 0.0f ? 1 : 0;
  if (OutOfView(object)) return;  // every line would be rejected: the picture is the same
  // Each line is drawn exactly as Line3f(Start, End) would draw it.
  if (++Object3dDraws.DrawNumber == 0) Object3dDraws.DrawNumber = 1;  // 0 marks points never transformed
  for (int i = object->NumLines - 1; i >= 0; i--) {
    const Object3dLine& l = object->Lines[i];
    if (faces[l.Face1].Visible || faces[l.Face2].Visible) {
      SetColour(l.Colour);
      NoteLine(l.Start, l.End);
      CameraPoint& a = DrawPoint(object, object->LineEnds[i][0], l.Start);
      CameraPoint& b = DrawPoint(object, object->LineEnds[i][1], l.End);
      DrawCameraSegment(a, b);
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
  delete[] object->LineEnds;
  delete[] object->Points;
  delete[] object->PointDraw;
  delete object;
}
