/*
 * Clamps a line's two 16.16 fixed-point ends to the page, then steps along its longer axis,
 * sharing each step's light between neighbouring pixels by the fraction across the line.
 * DoLineReference must set Row, Above and Full first, as Weight and AddPair read them. Partly
 * covered ends are drawn before the whole steps between them.
 */
#include "tests/reference_rasteriser.h"

#include <allegro.h>

#include <cstdlib>

#include "core/frame_counter.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/target.h"

namespace {

const int ONE = 0x10000;
const int* Row;

int Int(int v) { return v >> 16; }
int Frac(int v) { return v & 0xFFFF; }
int FloorOf(int v) { return static_cast<int>(static_cast<unsigned>(v) & 0xFFFF0000u); }
int Comp(int v) { return 0xFFFF - Frac(v); }
// Factors up to 0xFFFF keep the product within 32 unsigned bits and the index within 0 to 255.
int Weight(int u, int v) { return Row[(static_cast<unsigned>(u) * static_cast<unsigned>(v)) >> 24]; }

void Add(int w, int x, int y) {
  unsigned char* p = &CurrentScreen->line[y][x];
  // Brightness, the low six bits, saturates: 50 plus 20 gives 63. The old top bits are dropped for
  // the current colour.
  int v = (*p & 63) + w;
  if (v > 63) v = 63;
  *p = static_cast<unsigned char>(v | CurrentColour);
}

// Where a thin line lights the pair (x, y) and the next pixel across it, a
// line k pixels wide lights a band: the first weight (k - 1) / 2 pixels
// before the pair, then k - 1 full weights, then the last weight.
int Above, Full;

void AddPair(int first, int middle, int last, int x, int y, bool acrossRows) {
  int dx = acrossRows ? 0 : 1, dy = acrossRows ? 1 : 0;
  x -= Above * dx;
  y -= Above * dy;
  Add(first, x, y);
  for (int i = 0; i < Full; i++) {
    x += dx;
    y += dy;
    Add(middle, x, y);
  }
  Add(last, x + dx, y + dy);
}

}  // namespace

void DoLineReference(int* a, int* b) {
  Row = AddTables[PulseRow(GlobalTimer)];
  Above = (Picture.LineWeight - 1) / 2;
  Full = Picture.LineWeight - 1;
  int below = Full - Above;
  // A LineWeight of 4 makes Above 1 and below 2: the band runs from y - 1 to y + 3, and these
  // limits keep it on the page.
  int LOW = (1 + Above) << 16;
  int XMAX = (Picture.Width - 2 - below) << 16, YMAX = (Picture.Height - 2 - below) << 16;
  if (a[0] < LOW && b[0] < LOW) return;
  if (a[0] > XMAX && b[0] > XMAX) return;
  if (a[1] < LOW && b[1] < LOW) return;
  if (a[1] > YMAX && b[1] > YMAX) return;
  // Each coordinate is clamped alone, in the caller's arrays, which can change the slope, so dx
  // and dy are taken afterwards.
  int* order[4] = {&b[0], &a[0], &b[1], &a[1]};
  for (int i = 0; i < 4; i++) {
    int limit = i < 2 ? XMAX : YMAX;
    if (*order[i] < LOW) *order[i] = LOW;
    if (*order[i] > limit) *order[i] = limit;
  }
  int dx = b[0] - a[0], dy = b[1] - a[1];
  if (abs(dx) > abs(dy)) {
    int* L = b[0] < a[0] ? b : a;
    int* R = b[0] < a[0] ? a : b;
    int g = fixdiv(dy, dx);
    long long x, y;
    // A left end at 10.25 covers three quarters of column 10; y then advances by 0.75 of g to meet
    // column 11.
    if (Frac(L[0]) != 0) {
      AddPair(Weight(Comp(L[1]), Comp(L[0])), Weight(0xFFFF, Comp(L[0])), Weight(Frac(L[1]), Comp(L[0])), Int(L[0]),
              Int(L[1]), true);
      x = FloorOf(L[0]) + ONE;
      y = L[1] + fixmul(g, ONE - Frac(L[0]));
    } else {
      x = L[0];
      y = L[1];
    }
    // A right end at 20.25 lights column 21 by a quarter, then drops to 20, where the loop ends.
    if (Frac(R[0]) != 0) {
      AddPair(Weight(Frac(R[0]), Comp(R[1])), Weight(Frac(R[0]), 0xFFFF), Weight(Frac(R[0]), Frac(R[1])),
              Int(R[0]) + 1, Int(R[1]), true);
      R[0] = FloorOf(R[0]);
    }
    while (x <= R[0]) {
      int yi = static_cast<int>(y);
      int h = (yi >> 8) & 255;
      AddPair(Row[255 - h], Row[255], Row[h], Int(static_cast<int>(x)), Int(yi), true);
      x += ONE;
      y += g;
    }
  } else {
    int* T = b[1] < a[1] ? b : a;
    int* B = b[1] < a[1] ? a : b;
    // Equal ends arrive here with dy zero; fixdiv then gives its largest value, which the 64-bit x
    // can absorb.
    int g = fixdiv(dx, dy);
    long long x, y;
    if (Frac(T[1]) != 0) {
      AddPair(Weight(Comp(T[0]), Comp(T[1])), Weight(0xFFFF, Comp(T[1])), Weight(Frac(T[0]), Comp(T[1])), Int(T[0]),
              Int(T[1]), false);
      y = FloorOf(T[1]) + ONE;
      x = T[0] + static_cast<long long>(fixmul(g, ONE - Frac(T[1])));
    } else {
      x = T[0];
      y = T[1];
    }
    if (Frac(B[1]) != 0) {
      AddPair(Weight(Comp(B[0]), Frac(B[1])), Weight(0xFFFF, Frac(B[1])), Weight(Frac(B[0]), Frac(B[1])), Int(B[0]),
              Int(B[1]) + 1, false);
      B[1] = FloorOf(B[1]);
    }
    while (y <= B[1]) {
      int xi = static_cast<int>(x);
      int h = (xi >> 8) & 255;
      AddPair(Row[255 - h], Row[255], Row[h], Int(xi), Int(static_cast<int>(y)), false);
      y += ONE;
      x += g;  // a zero-length line stops before this value is used
    }
  }
}
