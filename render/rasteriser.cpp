// DoLine: rejection, per-axis clamps, then one of two mirrored paths. The ends
// are drawn outside the run so the run carries no per-step end tests; the run
// works on row pointers and one look-up per pixel update (SaturatedColour
// folds the saturating add and the colour into one table).
#include "render/rasteriser.h"

#include <allegro.h>

#include <cstdlib>

#include "app/display.h"
#include "app/main_loop.h"
#include "render/colour.h"

void (*DoLineObserver)(const int* a, const int* b);
unsigned long long RasteriserSteps;

namespace {

inline int Frac(int v) { return v & 0xFFFF; }
inline int Comp(int v) { return 0xFFFF - (v & 0xFFFF); }
inline int Floor(int v) { return static_cast<int>(static_cast<unsigned int>(v) & 0xFFFF0000u); }

// The library's fixmul for operands that cannot saturate here (|g| <= 1 and a
// factor of at most 1): the 64-bit product shifted right by 16.
inline int FixMulSmall(int g, int v) {
  return static_cast<int>((static_cast<long long>(g) * v) >> 16);
}

inline int Weight(const int* row, int u, int v) {
  return row[(static_cast<unsigned int>(u) * static_cast<unsigned int>(v)) >> 24];
}

inline void AddLight(unsigned char* p, const unsigned char* sat, int w) {
  *p = sat[(*p & 63) + w];
}

inline void Clamp(int& v, int high) {
  if (v < FixedOne) v = FixedOne;
  if (v > high) v = high;
}

void XMajor(int* a, int* b, int dx, int dy, const int* row, const unsigned char* sat,
            unsigned char** lines) {
  int* l = a;
  int* r = b;
  if (b[0] < a[0]) {
    l = b;
    r = a;
  }
  int g = fixdiv(dy, dx);
  int x, y;
  if (Frac(l[0])) {
    int X = l[0] >> 16, Y = l[1] >> 16;
    AddLight(lines[Y] + X, sat, Weight(row, Comp(l[1]), Comp(l[0])));
    AddLight(lines[Y + 1] + X, sat, Weight(row, Frac(l[1]), Comp(l[0])));
    x = Floor(l[0]) + FixedOne;
    y = l[1] + FixMulSmall(g, FixedOne - Frac(l[0]));
  } else {
    x = l[0];
    y = l[1];
  }
  if (Frac(r[0])) {
    int X = r[0] >> 16, Y = r[1] >> 16;
    AddLight(lines[Y] + X + 1, sat, Weight(row, Frac(r[0]), Comp(r[1])));
    AddLight(lines[Y + 1] + X + 1, sat, Weight(row, Frac(r[0]), Frac(r[1])));
    r[0] = Floor(r[0]);
  }
  if (x > r[0]) return;
  // x and r[0] are whole, so the run has a known length.
  int X = x >> 16;
  int steps = ((r[0] - x) >> 16) + 1;
  RasteriserSteps += static_cast<unsigned int>(steps);
  unsigned int uy = static_cast<unsigned int>(y);
  for (int end = X + steps; X < end; X++) {
    int Y = static_cast<int>(uy) >> 16;
    int h = (uy >> 8) & 255;
    AddLight(lines[Y] + X, sat, row[255 - h]);
    AddLight(lines[Y + 1] + X, sat, row[h]);
    uy += static_cast<unsigned int>(g);
  }
}

void YMajor(int* a, int* b, int dx, int dy, const int* row, const unsigned char* sat,
            unsigned char** lines) {
  int* t = a;
  int* bottom = b;
  if (b[1] < a[1]) {
    t = b;
    bottom = a;
  }
  // A zero-length line saturates g; it never positions a pixel because the
  // run then takes at most one step.
  int g = fixdiv(dx, dy);
  unsigned int ux;
  int y;
  if (Frac(t[1])) {
    int X = t[0] >> 16, Y = t[1] >> 16;
    unsigned char* p = lines[Y] + X;
    AddLight(p, sat, Weight(row, Comp(t[0]), Comp(t[1])));
    AddLight(p + 1, sat, Weight(row, Frac(t[0]), Comp(t[1])));
    y = Floor(t[1]) + FixedOne;
    long long advance = (static_cast<long long>(g) * (FixedOne - Frac(t[1]))) >> 16;
    ux = static_cast<unsigned int>(t[0]) + static_cast<unsigned int>(advance);
  } else {
    y = t[1];
    ux = static_cast<unsigned int>(t[0]);
  }
  if (Frac(bottom[1])) {
    int X = bottom[0] >> 16, Y = bottom[1] >> 16;
    unsigned char* p = lines[Y + 1] + X;
    AddLight(p, sat, Weight(row, Comp(bottom[0]), Frac(bottom[1])));
    AddLight(p + 1, sat, Weight(row, Frac(bottom[0]), Frac(bottom[1])));
    bottom[1] = Floor(bottom[1]);
  }
  if (y > bottom[1]) return;
  int Y = y >> 16;
  int steps = ((bottom[1] - y) >> 16) + 1;
  RasteriserSteps += static_cast<unsigned int>(steps);
  for (int end = Y + steps; Y < end; Y++) {
    int h = (ux >> 8) & 255;
    unsigned char* p = lines[Y] + (static_cast<int>(ux) >> 16);
    AddLight(p, sat, row[255 - h]);
    AddLight(p + 1, sat, row[h]);
    ux += static_cast<unsigned int>(g);
  }
}

}  // namespace

void DoLine(int* a, int* b) {
  const int* row = AddTables[PulseRow(GlobalTimer)];
  const int xmax = (ScreenWidth - 2) << 16;
  const int ymax = (ScreenHeight - 2) << 16;

  // Rejection: both ends beyond the same border.
  if ((a[0] < FixedOne && b[0] < FixedOne) || (a[0] > xmax && b[0] > xmax) ||
      (a[1] < FixedOne && b[1] < FixedOne) || (a[1] > ymax && b[1] > ymax))
    return;

  // Clamps, one axis at a time: a last guard, not a clipper.
  Clamp(b[0], xmax);
  Clamp(a[0], xmax);
  Clamp(b[1], ymax);
  Clamp(a[1], ymax);
  if (DoLineObserver) DoLineObserver(a, b);

  int dx = b[0] - a[0];
  int dy = b[1] - a[1];
  BITMAP* page = CurrentScreen;
  acquire_bitmap(page);
  const unsigned char* sat = SaturatedColour[CurrentColour >> 6];
  if (abs(dx) > abs(dy))
    XMajor(a, b, dx, dy, row, sat, page->line);
  else
    YMajor(a, b, dx, dy, row, sat, page->line);
  release_bitmap(page);
}
