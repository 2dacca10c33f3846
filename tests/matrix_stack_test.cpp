// The matrix stack: composition order, the column-major layout, rigid
// inverses, turning cameras, rotation sense and face visibility.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "render/matrix_stack.h"

namespace {

// Each test starts from a freshly set up stack. Apply sends a point through the current top with
// the library's own transform, so what the al calls built is judged by its effect on points as
// well as by its numbers.
class MatrixStack : public testing::Test {
 protected:
  void SetUp() override { SetupMatrixStack(); }
  static void Apply(float x, float y, float z, float* out) {
    apply_matrix_f(CurrentMatrix, x, y, z, &out[0], &out[1], &out[2]);
  }
};

// A tolerance of 0 asks for exact equality, used where the inputs are small whole numbers.
void ExpectVec(const float* v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v[0], x, tolerance);
  EXPECT_NEAR(v[1], y, tolerance);
  EXPECT_NEAR(v[2], z, tolerance);
}

TEST_F(MatrixStack, StartsAtTheIdentity) {
  float m[16];
  alGetMatrix(m);
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

// The point is scaled to (2, 2, 2) and then moved to (3, 4, 5). In the other order it would end at
// (4, 6, 8).
TEST_F(MatrixStack, LaterOperationsActFirst) {
  alTranslatef(1, 2, 3);
  alScalef(2, 2, 2);
  float p[3];
  Apply(1, 1, 1, p);
  ExpectVec(p, 3, 4, 5, 0);
}

TEST_F(MatrixStack, GetMatrixIsColumnMajor) {
  alTranslatef(1, 2, 3);
  float m[16];
  alGetMatrix(m);
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m[13], 2.0f);
  EXPECT_EQ(m[14], 3.0f);
  EXPECT_EQ(m[15], 1.0f);
  // Index 3 ends the first column, so it belongs to the bottom row; a row-major layout would have
  // the x translation here.
  EXPECT_EQ(m[3], 0.0f);
  alLoadIdentity();
  alRotatef(90, 0, 1, 0);
  alGetMatrix(m);
  // Column 0 is the image of +x: 90 degrees about y carries it onto +z.
  ExpectVec(m, 0, 0, 1);
}

TEST_F(MatrixStack, PopRestoresPreviousTop) {
  alRotatef(33, 1, 2, 3);
  MATRIX_f before = *CurrentMatrix;
  alPushMatrix();
  alTranslatef(0, 0, 5);
  alPopMatrix();
  EXPECT_EQ(memcmp(&before, CurrentMatrix, sizeof before), 0);
  // Inside the test the plain name means the fixture class; the leading colons reach the global
  // array. After the pop the top is its first slot again.
  EXPECT_EQ(CurrentMatrix, &::MatrixStack[0]);
}

TEST_F(MatrixStack, GetThenMultReproducesTheMatrix) {
  alTranslatef(4, -2, 7);
  alRotatef(37, 0.3f, 1, -0.2f);
  alScalef(1, 2, 3);
  float m[16];
  alGetMatrix(m);
  MATRIX_f original = *CurrentMatrix;
  // Multiplying onto the identity leaves just what was read out, so any difference comes from the
  // trip through the 16 floats.
  alLoadIdentity();
  alMultMatrix(m);
  // MATRIX_f holds a 3x3 part and a translation but no bottom row, so these twelve values are all
  // there is to compare.
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(CurrentMatrix->v[r][c], original.v[r][c]);
    EXPECT_FLOAT_EQ(CurrentMatrix->t[r], original.t[r]);
  }
}

TEST_F(MatrixStack, RotationSense) {
  const struct {
    float ax, ay, az;
    float in[3], out[3];
  } cases[] = {
      {0, 1, 0, {1, 0, 0}, {0, 0, 1}},   // about y: +x towards +z
      {0, 0, 1, {1, 0, 0}, {0, -1, 0}},  // about z: +x towards -y
      {1, 0, 0, {0, 1, 0}, {0, 0, -1}},  // about x: +y towards -z
  };
  for (const auto& c : cases) {
    alLoadIdentity();
    alRotatef(90, c.ax, c.ay, c.az);
    float p[3];
    Apply(c.in[0], c.in[1], c.in[2], p);
    ExpectVec(p, c.out[0], c.out[1], c.out[2]);
  }
  alLoadIdentity();
  alRotatef(90, 0, 1, 0);
  float p[3];
  Apply(1, 0, 0, p);
  // ExpectVec above allows a small error; a quarter turn must also give exactly 1 here.
  EXPECT_EQ(p[2], 1.0f) << "exactly onto +z";
}

TEST_F(MatrixStack, RigidInverseOfACamera) {
  // A camera with unturned axes at (0, 5, -10), the position being in elements 12 to 14. Its
  // inverse must take that position to the origin and a point one unit ahead, (0, 5, -9), to (0,
  // 0, 1).
  float camera[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, -10, 1};
  float inverse[16];
  alCopyInvertMatrix(camera, inverse);
  EXPECT_EQ(camera[13], 5.0f) << "the source is unchanged";
  alMultMatrix(inverse);
  float p[3];
  Apply(0, 5, -10, p);
  ExpectVec(p, 0, 0, 0, 0);
  Apply(0, 5, -9, p);
  ExpectVec(p, 0, 0, 1, 0);

  // The same inversion in place: with unturned axes only the translation changes sign.
  alInvertMatrix(camera);
  EXPECT_EQ(camera[12], 0.0f);
  EXPECT_EQ(camera[13], -5.0f);
  EXPECT_EQ(camera[14], 10.0f);
}

TEST_F(MatrixStack, InverseUndoesARotatedCamera) {
  alTranslatef(3, 5, -7);
  alRotatef(40, 0, 1, 0);
  alRotatef(-20, 1, 0, 0);
  float camera[16], inverse[16];
  alGetMatrix(camera);
  alCopyInvertMatrix(camera, inverse);
  EXPECT_EQ(inverse[3], 0.0f);
  EXPECT_EQ(inverse[15], 1.0f);
  // The stack still holds the camera built above, so this product must bring points back to where
  // they were.
  alMultMatrix(inverse);  // camera * inverse = identity
  float p[3];
  Apply(1, 2, 3, p);
  ExpectVec(p, 1, 2, 3, 1e-4f);
  float copy[16];
  memcpy(copy, camera, sizeof copy);
  alInvertMatrix(copy);
  // The in-place inverse must equal the copying one exactly; the bottom row, indices 3, 7, 11 and
  // 15, is left out.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_EQ(copy[i], inverse[i]) << i;
}

TEST_F(MatrixStack, RotateMatrixTurnsOnlyTheAxes) {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  // The turns add up on the same matrix, one of them negative and over three full circles, and the
  // position must stay exact through all of them.
  for (float angle : {0.25f, 90.0f, -1234.5f}) {
    alRotateMatrix(m, angle, 0.2f, 1, 0.1f);
    EXPECT_EQ(m[12], 7.0f);
    EXPECT_EQ(m[13], 8.0f);
    EXPECT_EQ(m[14], 9.0f);
    EXPECT_EQ(m[15], 1.0f);
  }
  float n[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  alRotateMatrix(n, 90, 0, 1, 0);
  ExpectVec(n, 0, 0, 1);       // the right axis swings to +z
  ExpectVec(n + 8, -1, 0, 0);  // the view direction to -x
}

// The result is the dot product of normal and transformed point with its sign turned: for (0, 0,
// -1) and (0, 0, 5) it is 5. Moving the point on to z = 15 gives 15, while a translated normal
// would change the product further.
TEST_F(MatrixStack, ApplyNormalIsPositiveTowardsTheEye) {
  float point[3] = {0, 0, 5};
  float towards[3] = {0, 0, -1}, away[3] = {0, 0, 1};
  EXPECT_EQ(ApplyNormal(towards, point), 5.0f);
  EXPECT_EQ(ApplyNormal(away, point), -5.0f);
  alTranslatef(0, 0, 10);  // the translation moves the point, not the normal
  EXPECT_EQ(ApplyNormal(towards, point), 15.0f);
}

}  // namespace

namespace {

// The direct compositions and the inline transform against the library's
// own functions, on many random matrices and points.
TEST(MatrixStackExact, DirectCompositionsMatchTheLibrary) {
  // A fixed seed gives the same matrices on each run, so a failing index can be looked into again.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> value(-50, 50);
  for (int i = 0; i < 5001; i++) {
    SetupMatrixStack();
    alTranslatef(value(rng), value(rng), value(rng));
    alRotatef(value(rng) * 7, value(rng), value(rng), value(rng));
    // Odd rounds start from a scaled matrix, even ones from a rigid one.
    if (i & 1) alScalef(value(rng), value(rng), value(rng));
    MATRIX_f start = *CurrentMatrix;
    float x = value(rng), y = value(rng), z = value(rng);

    MATRIX_f expected, n;
    get_translation_matrix_f(&n, x, y, z);
    // The new operation comes first in the library's product because it acts on points before what
    // is already on the stack.
    matrix_mul_f(&n, &start, &expected);
    alTranslatef(x, y, z);
    for (int r = 0; r < 3; r++) {
      ASSERT_EQ(CurrentMatrix->t[r], expected.t[r]) << i;
      for (int c = 0; c < 3; c++) ASSERT_EQ(CurrentMatrix->v[r][c], expected.v[r][c]) << i;
    }

    // The scaling is checked on top of the translation just made, so its starting matrix is taken
    // afresh.
    MATRIX_f before = *CurrentMatrix;
    get_scaling_matrix_f(&n, x, y, z);
    matrix_mul_f(&n, &before, &expected);
    alScalef(x, y, z);
    for (int r = 0; r < 3; r++) {
      ASSERT_EQ(CurrentMatrix->t[r], expected.t[r]) << i;
      for (int c = 0; c < 3; c++) ASSERT_EQ(CurrentMatrix->v[r][c], expected.v[r][c]) << i;
    }

    float mine[3], library[3];
    ApplyMatrix(*CurrentMatrix, x, y, z, mine);
    apply_matrix_f(CurrentMatrix, x, y, z, &library[0], &library[1], &library[2]);
    // Compared byte by byte, which is stricter than ==: even 0 and -0 would count as different.
    ASSERT_EQ(memcmp(mine, library, sizeof mine), 0) << i;
  }
}

}  // namespace
