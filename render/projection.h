// Model space to screen: transform by the current matrix, stretch y by 4/3 for
// the 4:3 display, clip to the near plane z = 1 and the 90-degree pyramid
// |x| <= z, |y| <= z, project and hand the stroke to DoLine. All single
// precision. There is no depth buffer: light simply adds up.
#pragma once
#include "render/matrix_stack.h"

// CurrentMatrix, then y * 1.3333334 (4/3 in single precision) for the display.
inline void Transform3f(float x, float y, float z, float* out) {
  ApplyMatrix(*CurrentMatrix, x, y, z, out);
  out[1] *= 1.3333334f;
}
void Project3f(const float* p, int* out);                 // camera point with z > 0 -> 16.16 screen

void Line3f(float x0, float y0, float z0, float x1, float y1, float z1);  // model space
void Line3f(const float* a, const float* b);                            // the wireframe solids' form
void Line2f(float x0, float y0, float x1, float y1);                    // z = 0 of the model space
void Line2f(const float* a, const float* b);

// What tests, tools and benchmarks watch; the game leaves it alone.
struct ProjectionProbe {
  // Every Line3f call reports its model-space end points here before
  // anything else happens. Null in the game.
  void (*Observer)(const float* a, const float* b);
  unsigned long long Issued;  // Line3f calls since the last reset (statistics)
};
extern ProjectionProbe Line3fProbe;

// The stages of Line3f, for drawers whose segments share end points (the
// polylines of text, the edges of solids): a shared point is transformed and
// projected once, and each segment is then exactly what Line3f would draw.
struct CameraPoint {
  float p[3];      // Transform3f of the model point
  int screen[2];   // Project3f of p, once asked for
  bool projected;
};

inline void NoteLine(const float* a, const float* b) {  // what Line3f counts and reports
  Line3fProbe.Issued++;
  if (Line3fProbe.Observer) Line3fProbe.Observer(a, b);
}
inline void TransformPoint(float x, float y, float z, CameraPoint& out) {
  Transform3f(x, y, z, out.p);
  out.projected = false;
}
// Rejects, clips, projects and rasterises the segment between two transformed
// points; the points themselves only gain their cached projection.
void DrawCameraSegment(CameraPoint& a, CameraPoint& b);
