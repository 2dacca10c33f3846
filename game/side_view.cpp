/*
 * Flattens the last shot onto the vertical plane through launcher and target, then sizes the view
 * to hold path, impact and target. Drift to either side is lost in the projection.
 */
#include "game/side_view.h"

#include <algorithm>
#include <cmath>

SideView SideViewOf(const LastShotState& shot, const float* launcher, float targetX, float targetZ,
                    float targetHalfDepth, float targetHeight) {
  float fx = targetX - launcher[0], fz = targetZ - launcher[2];
  const float distance = std::sqrt(fx * fx + fz * fz);
  if (distance > 0.0f) {
    fx /= distance;
    fz /= distance;
  } else {
    // With no distance there is no direction to normalise, so z stands in, as in MissFromTarget.
    fx = 0.0f;
    fz = 1.0f;
  }
  auto side = [&](const float* p) {
    // The dot product with the unit direction: a point 5 behind the launcher gives -5, raised to
    // 0.
    return SidePoint{std::max(0.0f, (p[0] - launcher[0]) * fx + (p[2] - launcher[2]) * fz), std::max(0.0f, p[1])};
  };
  SideView v;
  v.TargetNear = std::max(0.0f, distance - targetHalfDepth);
  v.TargetFar = distance + targetHalfDepth;
  v.TargetHeight = targetHeight;
  float far = v.TargetFar, top = targetHeight;
  for (size_t i = 0; i + 2 < shot.Path.size(); i += 3) {
    v.Path.push_back(side(&shot.Path[i]));
    far = std::max(far, v.Path.back().Along);
    top = std::max(top, v.Path.back().Height);
  }
  v.Impact = side(shot.Impact);
  v.Path.push_back(v.Impact);  // the path ends where it struck
  far = std::max(far, v.Impact.Along);
  v.Far = far * 1.05f;   // a margin beyond the farthest
  v.Top = top * 1.15f;   // and above the highest
  return v;
}
