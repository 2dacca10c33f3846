// Composition uses the library's matrix_mul_f with the new matrix first, so it
// is applied before what was current. Rotations go through the library's
// 256-units-per-turn angles: positive about y carries +x towards +z, about z
// +x towards -y, about x +y towards -z.
#include "render/matrix_stack.h"

#include <cassert>

MATRIX_f MatrixStack[MatrixStackDepth];
MATRIX_f* CurrentMatrix = MatrixStack;

static inline float ToLibraryAngle(float degrees) { return (degrees * 128.0f) / 180.0f; }

static inline void Compose(const MATRIX_f& n) { matrix_mul_f(&n, CurrentMatrix, CurrentMatrix); }

void SetupMatrixStack() {
  CurrentMatrix = MatrixStack;
  *CurrentMatrix = identity_matrix_f;
}

void alLoadIdentity() { *CurrentMatrix = identity_matrix_f; }

void alPushMatrix() {
  assert(CurrentMatrix < MatrixStack + MatrixStackDepth - 1 && "alPushMatrix beyond the stack's depth");
  CurrentMatrix[1] = CurrentMatrix[0];
  CurrentMatrix++;
}

void alPopMatrix() {
  assert(CurrentMatrix > MatrixStack && "alPopMatrix without a matching alPushMatrix");
  CurrentMatrix--;
}

void alRotatef(float angle, float x, float y, float z) {
  MATRIX_f n;
  get_vector_rotation_matrix_f(&n, x, y, z, ToLibraryAngle(angle));
  Compose(n);
}

// Translations and scalings are composed directly: the library's product with
// a translation leaves the 3 x 3 part as it is and forms the new translation
// as below; with a scaling it scales the columns and keeps the translation.
// The floats are the same as the full product's (a zero's sign aside), for a
// fraction of the work: text and buildings compose several per draw.
void alTranslatef(float x, float y, float z) {
  MATRIX_f& c = *CurrentMatrix;
  for (int r = 0; r < 3; r++) c.t[r] = x * c.v[r][0] + y * c.v[r][1] + z * c.v[r][2] + c.t[r];
}

void alScalef(float x, float y, float z) {
  MATRIX_f& c = *CurrentMatrix;
  for (int r = 0; r < 3; r++) {
    c.v[r][0] *= x;
    c.v[r][1] *= y;
    c.v[r][2] *= z;
  }
}

void alMultMatrix(const float* m) {
  MATRIX_f n;
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++) n.v[r][c] = m[4 * c + r];
  for (int r = 0; r < 3; r++) n.t[r] = m[12 + r];
  Compose(n);
}

void alGetMatrix(float* m) {
  const MATRIX_f& c = *CurrentMatrix;
  for (int col = 0; col < 3; col++) {
    for (int r = 0; r < 3; r++) m[4 * col + r] = c.v[r][col];
    m[4 * col + 3] = 0.0f;
  }
  for (int r = 0; r < 3; r++) m[12 + r] = c.t[r];
  m[15] = 1.0f;
}

// Transpose the rotation, and rotate the negated translation back with it.
static void RigidInverse(const float* m, float* out) {
  float t0 = m[12], t1 = m[13], t2 = m[14];
  float a1 = m[1], a2 = m[2], a4 = m[4], a6 = m[6], a8 = m[8], a9 = m[9];
  out[0] = m[0];
  out[5] = m[5];
  out[10] = m[10];
  out[1] = a4;
  out[2] = a8;
  out[4] = a1;
  out[6] = a9;
  out[8] = a2;
  out[9] = a6;
  out[12] = -(m[0] * t0 + a1 * t1 + a2 * t2);
  out[13] = -(a4 * t0 + m[5] * t1 + a6 * t2);
  out[14] = -(a8 * t0 + a9 * t1 + m[10] * t2);
}

void alInvertMatrix(float* m) { RigidInverse(m, m); }

void alCopyInvertMatrix(const float* src, float* dst) {
  RigidInverse(src, dst);
  dst[3] = 0.0f;
  dst[7] = 0.0f;
  dst[11] = 0.0f;
  dst[15] = 1.0f;
}

void alRotateMatrix(float* m, float angle, float x, float y, float z) {
  MATRIX_f r;
  get_vector_rotation_matrix_f(&r, x, y, z, ToLibraryAngle(angle));
  for (int col = 0; col < 3; col++) {
    float* axis = m + 4 * col;
    float turned[3];
    ApplyMatrix(r, axis[0], axis[1], axis[2], turned);
    axis[0] = turned[0];
    axis[1] = turned[1];
    axis[2] = turned[2];
  }
}

float ApplyNormal(const float* normal, const float* point) {
  const MATRIX_f& c = *CurrentMatrix;
  float n[3], p[3];
  for (int r = 0; r < 3; r++) {
    n[r] = c.v[r][0] * normal[0] + c.v[r][1] * normal[1] + c.v[r][2] * normal[2];
    p[r] = c.v[r][0] * point[0] + c.v[r][1] * point[1] + c.v[r][2] * point[2] + c.t[r];
  }
  return -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
}
