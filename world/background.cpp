// Background scenery. The ring is converted once from the outline table; each
// frame only the camera's position is recovered from the current matrix.
#include "world/background.h"

#include <cmath>

#include "core/random.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/text.h"

// Each polyline is a point count followed by that many bearing and height pairs, and a count of 0
// ends the table. The first entry, 5, therefore covers the ten numbers up to 41, 6. Both passes in
// SetupBackgroundFrom rely on that closing 0 to stop.
const float MountainOutline[MountainOutlineSize] = {
    5, 0, 0, 4, 10, 13, 18, 27, 9, 41, 6,
    3, 32, 7.928571f, 42, 9, 55, 16,
    4, 38, 5, 48, 8, 55, 16, 69, 2,
    3, 67, 4, 77, 14, 86, 0,
    3, 94, 0, 105, 18, 119, 7,
    3, 98, 6.5454545f, 103, 10, 105, 18,
    3, 112, 13, 117, 15, 137, 0,
    2, 116, 9.357142f, 117, 15,
    3, 152, 0, 166, 16, 176, 1.9285715f,
    3, 175, 1, 189, 14, 196, 0,
    3, 172, 7.5571427f, 177, 12, 181, 6.571429f,
    3, 175, 3.3357143f, 177, 7, 177, 12,
    0};

float* BackgroundGeometry;
float BackgroundRotation;

void SetupBackgroundFrom(const float* outline) {
  int points = 0, polylines = 0;
  for (const float* p = outline;;) {
    int n = static_cast<int>(*p++);
    if (n == 0) break;
    points += n;
    polylines++;
    p += 2 * n;
  }
  delete[] BackgroundGeometry;
  // One float for each count, three for each point and one for the closing zero. The five-point
  // polyline takes 16 floats here against 11 in the table.
  BackgroundGeometry = new float[polylines + 3 * points + 1];

  float* out = BackgroundGeometry;
  for (const float* p = outline;;) {
    float count = *p++;
    int n = static_cast<int>(count);
    if (n == 0) break;
    *out++ = count;
    for (int i = 0; i < n; i++, p += 2) {
      // A bearing of 100 is half a turn, so 50 lands at x = 10, z = 0.
      double bearing = M_PI * static_cast<double>(p[0] / 100.0f);
      *out++ = static_cast<float>(10.0 * sin(bearing));
      *out++ = p[1] / 10.0f;
      *out++ = static_cast<float>(10.0 * cos(bearing));
    }
  }
  *out = 0.0f;
}

void SetupBackground() { SetupBackgroundFrom(MountainOutline); }

void ShutdownBackground() {
  delete[] BackgroundGeometry;
  // Cleared so that a later setup does not delete the same array twice.
  BackgroundGeometry = nullptr;
}

void RandomiseBackground() { BackgroundRotation = randf() * 360.0f; }

void AddBackground() {
  float camera[16];
  alGetMatrix(camera);
  // Inverting the world-to-camera matrix puts the camera's world position in elements 12 to 14.
  alInvertMatrix(camera);
  float cx = camera[12], cy = camera[13], cz = camera[14];

  // The grid's anchor: the camera rounded towards zero to a multiple of 100.
  float x0 = static_cast<float>(static_cast<double>(cx) - fmod(cx, 100.0));
  // fmod keeps the sign of its first argument, so 250 gives 200 and -250 gives -200.
  float z0 = static_cast<float>(static_cast<double>(cz) - fmod(cz, 100.0));

  SetColour(ColourBlue);
  alPushMatrix();
  alTranslatef(x0 - 1000.0f, 0.0f, z0 - 1000.0f);
  for (int column = 0; column < 20; column++) {
    for (int row = 0; row < 20; row++) {
      WriteText(TextCentre, ".");
      alTranslatef(0.0f, 0.0f, 100.0f);
    }
    // Twenty rows moved z on by 2000; this takes it back as x steps to the next column.
    alTranslatef(100.0f, 0.0f, -2000.0f);
  }
  alPopMatrix();

  alPushMatrix();
  alTranslatef(cx, cy, cz);
  alRotatef(BackgroundRotation, 0.0f, 1.0f, 0.0f);
  for (const float* p = BackgroundGeometry;;) {
    int n = static_cast<int>(*p++);
    if (n == 0) break;
    for (int i = 1; i < n; i++, p += 3) Line3f(p[0], p[1], p[2], p[3], p[4], p[5]);
    // n points make n - 1 segments, which leaves p on the last point; step past it to the next
    // count.
    p += 3;
  }
  alPopMatrix();
}
