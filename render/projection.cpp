// Line3f: transform, trivial rejection, the five clip planes in a fixed order,
// projection. Clipping replaces the outside end point along the segment; no
// rejection runs between planes, and t is not limited to 0..1, so a segment
// that only misses the pyramid at a corner is left for the rasteriser's clamps.
#include "render/projection.h"

#include <allegro.h>

#include "render/matrix_stack.h"
#include "render/rasteriser.h"
#include "render/target.h"

ProjectionProbe Line3fProbe;

static inline void ProjectPoint(const float* p, int* out) {
  int hh = Picture.Height >> 1;
  float sx = static_cast<float>(Picture.CentreX) + Picture.ScaleX * (p[0] / p[2]);
  float sy = static_cast<float>(hh) - static_cast<float>(hh - 1) * (p[1] / p[2]);
  out[0] = ftofix(sx);
  out[1] = ftofix(sy);
}

void Project3f(const float* p, int* out) { ProjectPoint(p, out); }

namespace {

// Replaces the outside end point by the crossing with the plane; d0 and d1
// are the signed distances of the two points.
inline void ClipAt(float* p0, float* p1, float d0, float d1, bool p0Outside) {
  float t = d0 / (d0 - d1);
  float* p = p0Outside ? p0 : p1;
  float s = 1.0f - t;
  float x = s * p0[0] + t * p1[0];
  float y = s * p0[1] + t * p1[1];
  float z = s * p0[2] + t * p1[2];
  p[0] = x;
  p[1] = y;
  p[2] = z;
}

// One plane: when either point is outside (d < 0), the outside one (the
// first if both are) is replaced by the crossing. A point on the plane is inside.
inline void ClipOutsideBelowZero(float* p0, float* p1, float d0, float d1, bool& moved0, bool& moved1) {
  if (!(d0 < 0.0f || d1 < 0.0f)) return;
  ClipAt(p0, p1, d0, d1, d0 < 0.0f);
  (d0 < 0.0f ? moved0 : moved1) = true;
}

}  // namespace

// A point's projection, made once and kept with it.
static inline void ScreenOf(CameraPoint& c, int* out) {
  if (!c.projected) {
    ProjectPoint(c.p, c.screen);
    c.projected = true;
  }
  out[0] = c.screen[0];
  out[1] = c.screen[1];
}

// The side planes are at x = +-Wide * z: on a 4:3 picture Wide is 1 and the
// products are z itself, exactly.
static inline bool InsideView(const float* p) {
  const float side = p[2] * Picture.Wide;
  return p[2] >= 1.0f && p[0] <= side && p[0] >= -side && p[1] <= p[2] && p[1] >= -p[2];
}

void DrawCameraSegment(CameraPoint& a, CameraPoint& b) {
  const float* q0 = a.p;
  const float* q1 = b.p;
  // DoLine works on scratch copies of the projected points.
  int s0[2], s1[2];
  if (InsideView(q0) && InsideView(q1)) {  // the common case: nothing to reject or clip
    ScreenOf(a, s0);
    ScreenOf(b, s1);
    DoLine(s0, s1);
    return;
  }

  const float wide = Picture.Wide, side0 = q0[2] * wide, side1 = q1[2] * wide;
  if ((q0[2] < 1.0f && q1[2] < 1.0f) || (q0[1] > q0[2] && q1[1] > q1[2]) || (q0[0] > side0 && q1[0] > side1) ||
      (q0[1] < -q0[2] && q1[1] < -q1[2]) || (q0[0] < -side0 && q1[0] < -side1))
    return;

  // Each plane in turn, on copies; a point that is moved is projected afresh.
  // Every plane is given as a distance that is negative outside: for the
  // right and top planes that is z - x and z - y, the exact negations of
  // x - z and y - z, which leave t exactly as it would be.
  float p0[3] = {q0[0], q0[1], q0[2]}, p1[3] = {q1[0], q1[1], q1[2]};
  bool moved0 = false, moved1 = false;
  ClipOutsideBelowZero(p0, p1, p0[2] - 1.0f, p1[2] - 1.0f, moved0, moved1);    // near
  ClipOutsideBelowZero(p0, p1, p0[2] * wide - p0[0], p1[2] * wide - p1[0], moved0, moved1);  // right
  ClipOutsideBelowZero(p0, p1, p0[0] + p0[2] * wide, p1[0] + p1[2] * wide, moved0, moved1);  // left
  ClipOutsideBelowZero(p0, p1, p0[2] - p0[1], p1[2] - p1[1], moved0, moved1);  // top
  ClipOutsideBelowZero(p0, p1, p0[1] + p0[2], p1[1] + p1[2], moved0, moved1);  // bottom

  if (moved0)
    ProjectPoint(p0, s0);
  else
    ScreenOf(a, s0);
  if (moved1)
    ProjectPoint(p1, s1);
  else
    ScreenOf(b, s1);
  DoLine(s0, s1);
}

void Line3f(float x0, float y0, float z0, float x1, float y1, float z1) {
  if (Line3fProbe.Observer) {
    float a[3] = {x0, y0, z0}, b[3] = {x1, y1, z1};
    NoteLine(a, b);
  } else {
    Line3fProbe.Issued++;
  }
  CameraPoint p0, p1;
  TransformPoint(x0, y0, z0, p0);
  TransformPoint(x1, y1, z1, p1);
  DrawCameraSegment(p0, p1);
}

void Line3f(const float* a, const float* b) { Line3f(a[0], a[1], a[2], b[0], b[1], b[2]); }
void Line2f(float x0, float y0, float x1, float y1) { Line3f(x0, y0, 0.0f, x1, y1, 0.0f); }
void Line2f(const float* a, const float* b) { Line3f(a[0], a[1], 0.0f, b[0], b[1], 0.0f); }
