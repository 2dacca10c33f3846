#include "tests/reference_rasteriser.h"

#include <allegro.h>

#include <cstdlib>

#include "app/display.h"
#include "app/main_loop.h"
#include "render/colour.h"

namespace {

const int ONE = 0x10000;
const int* Row;

int Int(int v) { return v >> 16; }
int Frac(int v) { return v & 0xFFFF; }
int FloorOf(int v) { return static_cast<int>(static_cast<unsigned>(v) & 0xFFFF0000u); }
int Comp(int v) { return 0xFFFF - Frac(v); }
int Weight(int u, int v) { return Row[(static_cast<unsigned>(u) * static_cast<unsigned>(v)) >> 24]; }

void Add(int w, int x, int y) {
  unsigned char* p = &CurrentScreen->line[y][x];
  int v = (*p & 63) + w;
  if (v > 63) v = 63;
  *p = static_cast<unsigned char>(v | CurrentColour);
}

}  // namespace

void DoLineReference(int* a, int* b) {
  Row = AddTables[PulseRow(GlobalTimer)];
  int XMAX = (ScreenWidth - 2) << 16, YMAX = (ScreenHeight - 2) << 16;
  if (a[0] < ONE && b[0] < ONE) return;
  if (a[0] > XMAX && b[0] > XMAX) return;
  if (a[1] < ONE && b[1] < ONE) return;
  if (a[1] > YMAX && b[1] > YMAX) return;
  int* order[4] = {&b[0], &a[0], &b[1], &a[1]};
  for (int i = 0; i < 4; i++) {
    int limit = i < 2 ? XMAX : YMAX;
    if (*order[i] < ONE) *order[i] = ONE;
    if (*order[i] > limit) *order[i] = limit;
  }
  int dx = b[0] - a[0], dy = b[1] - a[1];
  if (abs(dx) > abs(dy)) {
    int* L = b[0] < a[0] ? b : a;
    int* R = b[0] < a[0] ? a : b;
    int g = fixdiv(dy, dx);
    long long x, y;
    if (Frac(L[0]) != 0) {
      Add(Weight(Comp(L[1]), Comp(L[0])), Int(L[0]), Int(L[1]));
      Add(Weight(Frac(L[1]), Comp(L[0])), Int(L[0]), Int(L[1]) + 1);
      x = FloorOf(L[0]) + ONE;
      y = L[1] + fixmul(g, ONE - Frac(L[0]));
    } else {
      x = L[0];
      y = L[1];
    }
    if (Frac(R[0]) != 0) {
      Add(Weight(Frac(R[0]), Comp(R[1])), Int(R[0]) + 1, Int(R[1]));
      Add(Weight(Frac(R[0]), Frac(R[1])), Int(R[0]) + 1, Int(R[1]) + 1);
      R[0] = FloorOf(R[0]);
    }
    while (x <= R[0]) {
      int yi = static_cast<int>(y);
      int h = (yi >> 8) & 255;
      Add(Row[255 - h], Int(static_cast<int>(x)), Int(yi));
      Add(Row[h], Int(static_cast<int>(x)), Int(yi) + 1);
      x += ONE;
      y += g;
    }
  } else {
    int* T = b[1] < a[1] ? b : a;
    int* B = b[1] < a[1] ? a : b;
    int g = fixdiv(dx, dy);
    long long x, y;
    if (Frac(T[1]) != 0) {
      Add(Weight(Comp(T[0]), Comp(T[1])), Int(T[0]), Int(T[1]));
      Add(Weight(Frac(T[0]), Comp(T[1])), Int(T[0]) + 1, Int(T[1]));
      y = FloorOf(T[1]) + ONE;
      x = T[0] + static_cast<long long>(fixmul(g, ONE - Frac(T[1])));
    } else {
      x = T[0];
      y = T[1];
    }
    if (Frac(B[1]) != 0) {
      Add(Weight(Comp(B[0]), Frac(B[1])), Int(B[0]), Int(B[1]) + 1);
      Add(Weight(Frac(B[0]), Frac(B[1])), Int(B[0]) + 1, Int(B[1]) + 1);
      B[1] = FloorOf(B[1]);
    }
    while (y <= B[1]) {
      int xi = static_cast<int>(x);
      int h = (xi >> 8) & 255;
      Add(Row[255 - h], Int(xi), Int(static_cast<int>(y)));
      Add(Row[h], Int(xi) + 1, Int(static_cast<int>(y)));
      y += ONE;
      x += g;  // a zero-length line stops before this value is used
    }
  }
}
