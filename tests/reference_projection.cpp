#include "tests/reference_projection.h"

#include <allegro.h>

#include "render/matrix_stack.h"
#include "render/target.h"
#include "tests/reference_rasteriser.h"

namespace {

void Transform(float x, float y, float z, float* out) {
  apply_matrix_f(CurrentMatrix, x, y, z, &out[0], &out[1], &out[2]);
  out[1] *= 1.3333334f;
}

// A picture wider than 4:3 shows its 4:3 area's view at the same scale and
// more of the world to each side: Half is that area's half width, and the
// side planes lie at x = +-Wide() * z, reaching the picture's edges.
int Half() {
  const int hw = Picture.Width >> 1;
  return Picture.Width * 3 > Picture.Height * 4 ? (Picture.Height * 4 / 3) >> 1 : hw;
}
float Wide() {
  const int hw = Picture.Width >> 1;
  return Half() == hw ? 1.0f : static_cast<float>(hw - 1) / static_cast<float>(Half() - 1);
}

void Project(const float* p, int* out) {
  int hw = Picture.Width >> 1, hh = Picture.Height >> 1;
  float sx = static_cast<float>(hw) + static_cast<float>(Half() - 1) * (p[0] / p[2]);
  float sy = static_cast<float>(hh) - static_cast<float>(hh - 1) * (p[1] / p[2]);
  out[0] = ftofix(sx);
  out[1] = ftofix(sy);
}

// d(p) for each plane, and whether a distance means outside.
float Distance(int plane, const float* p) {
  switch (plane) {
    case 0: return p[2] - 1;
    case 1: return p[0] - p[2] * Wide();
    case 2: return p[0] + p[2] * Wide();
    case 3: return p[1] - p[2];
    default: return p[1] + p[2];
  }
}
bool Outside(int plane, float d) { return (plane == 1 || plane == 3) ? d > 0 : d < 0; }

}  // namespace

void Line3fReference(float x0, float y0, float z0, float x1, float y1, float z1) {
  float p0[3], p1[3];
  Transform(x0, y0, z0, p0);
  Transform(x1, y1, z1, p1);
  const float w = Wide();
  if ((p0[2] < 1 && p1[2] < 1) || (p0[1] > p0[2] && p1[1] > p1[2]) || (p0[0] > p0[2] * w && p1[0] > p1[2] * w) ||
      (p0[1] < -p0[2] && p1[1] < -p1[2]) || (p0[0] < -(p0[2] * w) && p1[0] < -(p1[2] * w)))
    return;
  for (int plane = 0; plane < 5; plane++) {
    float d0 = Distance(plane, p0), d1 = Distance(plane, p1);
    if (!Outside(plane, d0) && !Outside(plane, d1)) continue;
    float t = d0 / (d0 - d1);
    float* p = Outside(plane, d0) ? p0 : p1;
    float c[3];
    for (int k = 0; k < 3; k++) c[k] = (1 - t) * p0[k] + t * p1[k];
    for (int k = 0; k < 3; k++) p[k] = c[k];
  }
  int s0[2], s1[2];
  Project(p0, s0);
  Project(p1, s1);
  DoLineReference(s0, s1);
}
