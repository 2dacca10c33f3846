// The current transform, in the manner of a fixed-function pipeline: a stack of
// the library's float matrices onto whose top every operation composes, so an
// operation issued later acts on the model's coordinates first. Cameras are
// plain 16-float arrays, column-major: 0-2 right axis, 4-6 up, 8-10 view
// direction, 12-14 position, 3/7/11/15 = 0, 0, 0, 1. Angles are in degrees.
#pragma once
#include <allegro.h>

constexpr int MatrixStackDepth = 25;  // the base element plus 24 nested pushes

extern MATRIX_f MatrixStack[MatrixStackDepth];
extern MATRIX_f* CurrentMatrix;  // the top: what the line routines apply

void SetupMatrixStack();   // identity at the base, CurrentMatrix on it
void alLoadIdentity();
void alPushMatrix();       // the new top starts equal to the old
void alPopMatrix();
void alRotatef(float angle, float x, float y, float z);  // about the axis (x, y, z)
void alTranslatef(float x, float y, float z);
void alScalef(float x, float y, float z);
void alMultMatrix(const float* m);  // a 16-float array; its bottom row is ignored
void alGetMatrix(float* m);         // the top as a 16-float array
void alInvertMatrix(float* m);      // rigid-motion inverse in place
void alCopyInvertMatrix(const float* src, float* dst);  // the same into another array
void alRotateMatrix(float* m, float angle, float x, float y, float z);  // turns the axis columns only

// Positive when a face with this normal through this point (model space) is
// seen from its front under the current matrix.
float ApplyNormal(const float* normal, const float* point);

// The library's apply_matrix_f, inline for the per-line paths: the same
// products and sums in the same order, so the same floats.
inline void ApplyMatrix(const MATRIX_f& m, float x, float y, float z, float* out) {
  out[0] = x * m.v[0][0] + y * m.v[0][1] + z * m.v[0][2] + m.t[0];
  out[1] = x * m.v[1][0] + y * m.v[1][1] + z * m.v[1][2] + m.t[1];
  out[2] = x * m.v[2][0] + y * m.v[2][1] + z * m.v[2][2] + m.t[2];
}
