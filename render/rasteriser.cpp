// DoLine: rejection, per-axis clamps, then one of two mirrored paths. The ends
// are drawn outside the run so the run carries no per-step end tests; the run
// works on row pointers and one look-up per pixel update (PixelUpdate folds
// the saturating add and the colour into one table).
#include "render/rasteriser.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "core/frame_counter.h"
#include "core/tiles.h"
#include "render/colour.h"
#include "render/target.h"

RasteriserProbe LineProbe;

namespace {

inline int Frac(int v) { return v & 0xFFFF; }
inline int Comp(int v) { return 0xFFFF - (v & 0xFFFF); }
inline int Floor(int v) { return static_cast<int>(static_cast<unsigned int>(v) & 0xFFFF0000u); }

// The library's fixmul for operands that cannot saturate here (|g| <= 1 and a
// factor of at most 1): the 64-bit product shifted right by 16.
inline int FixMulSmall(int g, int v) {
  return static_cast<int>((static_cast<long long>(g) * v) >> 16);
}

// The library's fixdiv for a quotient of at most 1 in size, in integers:
// fixdiv rounds the exact quotient times 65536 half away from zero (its
// double arithmetic cannot err by the 2^-32 that separates a quotient of
// 31-bit integers from a half), and saturates a division by zero.
inline int FixDivSmall(int num, int den) {
  if (den == 0) return num < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
  long long n = static_cast<long long>(num) * 65536 * 2;
  long long d = den;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  long long q = n >= 0 ? (n + d) / (2 * d) : -((-n + d) / (2 * d));
  return static_cast<int>(q);
}

inline void Clamp(int& v, int low, int high) {
  if (v < low) v = low;
  if (v > high) v = high;
}

// One line's drawing state: the page, the colour's update table and the
// frame's table row, scaled for PixelUpdate.
struct Pen {
  unsigned char** lines;
  long pitch;                  // bytes from one row to the next
  const unsigned char* update; // PixelUpdate of the current colour
  const unsigned int* fwd;     // ScaledRows of this frame's row
  const unsigned int* rev;     // ReversedRows of it
  unsigned int Weight(int u, int v) const {
    return fwd[(static_cast<unsigned int>(u) * static_cast<unsigned int>(v)) >> 24];
  }
};

// Lines k pixels wide (a line weight above 1, in pictures k times 480 rows
// or more): the same light split across a band instead of a pair, as the
// render target's LineFit describes it.
struct Band {
  int above;  // whole rows (or columns) added before the pair
  int full;   // rows (or columns) of full weight: k - 1
};

// Full, the band's full pixels as a template argument: 0 is the thin line's
// pair, 1 to 3 the common weights written out, and -1 takes band.full at
// run time. A written-out weight also fixes the rows above: (k - 1) / 2.
template <int Full>
inline int FullOf(const Band& band) {
  return Full >= 0 ? Full : band.full;
}
template <int Full>
inline int AboveOf(const Band& band) {
  return Full >= 0 ? Full / 2 : band.above;
}

// The tiles a line lights: along each row of tiles it crosses, the columns
// its pixels reach there, widened by margin pixels on every side for the
// band and the ends' partial pixels. a and b are clamped 16.16 points.
void MarkLineTiles(TileGrid& tiles, const int* a, const int* b, int margin) {
  int x0 = a[0] >> 16, y0 = a[1] >> 16, x1 = b[0] >> 16, y1 = b[1] >> 16;
  if (y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int left = std::min(x0, x1) - margin, right = std::max(x0, x1) + margin;
  // Most lines are short: their box of tiles is all they light, or nearly.
  if ((y1 + margin) / TileHeight - (y0 - margin) / TileHeight < 2 || right / TileWidth - left / TileWidth < 2) {
    MarkTiles(tiles, left, y0 - margin, right, y1 + margin);
    return;
  }
  const int dy = y1 - y0;
  for (int top = (y0 - margin) / TileHeight * TileHeight; top <= y1 + margin; top += TileHeight) {
    // The stretch of the line whose pixels can reach this row of tiles,
    // and the columns it spans.
    int ya = std::min(std::max(top - margin, y0), y1);
    int yb = std::max(std::min(top + TileHeight - 1 + margin, y1), y0);
    int xa = dy ? x0 + static_cast<int>(static_cast<long long>(x1 - x0) * (ya - y0) / dy) : x0;
    int xb = dy ? x0 + static_cast<int>(static_cast<long long>(x1 - x0) * (yb - y0) / dy) : x1;
    MarkTiles(tiles, std::min(xa, xb) - margin, top, std::max(xa, xb) + margin, top + TileHeight - 1);
  }
}

// One column (or row) across the line: first, the full middle, last, a step
// apart, starting the band's rows above the pair.
template <int Full>
inline void AddBand(unsigned char* p, long step, const Band& band, unsigned int first, unsigned int middle,
                    unsigned int last, const unsigned char* update) {
  const int full = FullOf<Full>(band);
  p -= AboveOf<Full>(band) * step;
  *p = update[first + *p];
  for (int i = 1; i <= full; i++) p[i * step] = update[middle + p[i * step]];
  p[(full + 1) * step] = update[last + p[(full + 1) * step]];
}

// The runs: from column X up to end (exclusive) along x, or steps rows down
// from row along y, adding the band across each step while the minor
// coordinate, 16.16 with its band offset already taken off, moves on by g.
template <int Full>
inline void RunAlongX(const Pen& pen, unsigned int g, const Band& band, unsigned int uy, long X, long end) {
  // Copies: the pixel stores go through char pointers, which may alias anything.
  const auto [lines, pitch, update, fwd, rev] = pen;
  if constexpr (Full == 0) {
    for (; X < end; X++) {
      unsigned char* p = lines[uy >> 16] + X;
      unsigned int h = (uy >> 8) & 255;
      p[0] = update[rev[h] + p[0]];
      p[pitch] = update[fwd[h] + p[pitch]];
      uy += g;
    }
  } else {
    const int full = FullOf<Full>(band);
    const unsigned int middle = fwd[255];
    for (; X < end; X++) {
      unsigned char* p = lines[uy >> 16] + X;
      unsigned int h = (uy >> 8) & 255;
      p[0] = update[rev[h] + p[0]];
      for (int i = 1; i <= full; i++) p[i * pitch] = update[middle + p[i * pitch]];
      p[(full + 1) * pitch] = update[fwd[h] + p[(full + 1) * pitch]];
      uy += g;
    }
  }
}

template <int Full>
inline void RunAlongY(const Pen& pen, unsigned int g, const Band& band, unsigned int ux, unsigned char* row,
                      long steps) {
  const auto [lines, pitch, update, fwd, rev] = pen;
  if constexpr (Full == 0) {
    for (; steps > 0; steps--) {
      unsigned char* p = row + (ux >> 16);
      unsigned int h = (ux >> 8) & 255;
      p[0] = update[rev[h] + p[0]];
      p[1] = update[fwd[h] + p[1]];
      ux += g;
      row += pitch;
    }
  } else {
    // The band lies along x, the run steps down the rows.
    const int full = FullOf<Full>(band);
    const unsigned int middle = fwd[255];
    for (; steps > 0; steps--) {
      unsigned char* p = row + (ux >> 16);
      unsigned int h = (ux >> 8) & 255;
      p[0] = update[rev[h] + p[0]];
      for (int i = 1; i <= full; i++) p[i] = update[middle + p[i]];
      p[full + 1] = update[fwd[h] + p[full + 1]];
      ux += g;
      row += pitch;
    }
  }
}

template <int Full>
inline __attribute__((always_inline)) void XMajor(int* a, int* b, int dx, int dy, const Pen& pen, const Band& band) {
  int* l = a;
  int* r = b;
  if (b[0] < a[0]) {
    l = b;
    r = a;
  }
  int g = FixDivSmall(dy, dx);
  int x, y;
  const long pitch = pen.pitch;
  const unsigned char* update = pen.update;
  // Start column: the start's partial coverage, split by its own fraction.
  if (Frac(l[0])) {
    unsigned char* p = pen.lines[l[1] >> 16] + (l[0] >> 16);
    AddBand<Full>(p, pitch, band, pen.Weight(Comp(l[1]), Comp(l[0])), pen.Weight(0xFFFF, Comp(l[0])),
                  pen.Weight(Frac(l[1]), Comp(l[0])), update);
    x = Floor(l[0]) + FixedOne;
    y = l[1] + FixMulSmall(g, FixedOne - Frac(l[0]));
  } else {
    x = l[0];
    y = l[1];
  }
  // End column, drawn before the run.
  if (Frac(r[0])) {
    unsigned char* p = pen.lines[r[1] >> 16] + (r[0] >> 16) + 1;
    AddBand<Full>(p, pitch, band, pen.Weight(Frac(r[0]), Comp(r[1])), pen.Weight(Frac(r[0]), 0xFFFF),
                  pen.Weight(Frac(r[0]), Frac(r[1])), update);
    r[0] = Floor(r[0]);
  }
  if (x > r[0]) return;
  // The run: x and r[0] are whole, so its length is known and the loop
  // carries no end tests.
  long X = x >> 16;
  long steps = ((r[0] - x) >> 16) + 1;
  LineProbe.Steps += static_cast<unsigned long>(steps);
  // y stays above 0 (it starts at 1.0 or more, the band's rows above it
  // included, and drifts far less than a pixel), so its whole part indexes
  // the rows unsigned.
  unsigned int uy = static_cast<unsigned int>(y) - (static_cast<unsigned int>(AboveOf<Full>(band)) << 16);
  RunAlongX<Full>(pen, static_cast<unsigned int>(g), band, uy, X, X + steps);
}

template <int Full>
inline __attribute__((always_inline)) void YMajor(int* a, int* b, int dx, int dy, const Pen& pen, const Band& band) {
  int* t = a;
  int* bottom = b;
  if (b[1] < a[1]) {
    t = b;
    bottom = a;
  }
  // A zero-length line saturates g; it never positions a pixel because the
  // run then takes at most one step.
  int g = FixDivSmall(dx, dy);
  unsigned int ux;
  int y;
  const unsigned char* update = pen.update;
  if (Frac(t[1])) {
    unsigned char* p = pen.lines[t[1] >> 16] + (t[0] >> 16);
    AddBand<Full>(p, 1, band, pen.Weight(Comp(t[0]), Comp(t[1])), pen.Weight(0xFFFF, Comp(t[1])),
                  pen.Weight(Frac(t[0]), Comp(t[1])), update);
    y = Floor(t[1]) + FixedOne;
    long long advance = (static_cast<long long>(g) * (FixedOne - Frac(t[1]))) >> 16;
    ux = static_cast<unsigned int>(t[0]) + static_cast<unsigned int>(advance);
  } else {
    y = t[1];
    ux = static_cast<unsigned int>(t[0]);
  }
  if (Frac(bottom[1])) {
    unsigned char* p = pen.lines[(bottom[1] >> 16) + 1] + (bottom[0] >> 16);
    AddBand<Full>(p, 1, band, pen.Weight(Comp(bottom[0]), Frac(bottom[1])), pen.Weight(0xFFFF, Frac(bottom[1])),
                  pen.Weight(Frac(bottom[0]), Frac(bottom[1])), update);
    bottom[1] = Floor(bottom[1]);
  }
  if (y > bottom[1]) return;
  long steps = ((bottom[1] - y) >> 16) + 1;
  LineProbe.Steps += static_cast<unsigned long>(steps);
  ux -= static_cast<unsigned int>(AboveOf<Full>(band)) << 16;
  RunAlongY<Full>(pen, static_cast<unsigned int>(g), band, ux, pen.lines[y >> 16], steps);
}


// The whole line; Thin (a weight of 1, as at 640 x 480 and 1024 x 768) folds the
// band's margins away at compile time, so a thin line carries no band code.
template <bool Thin>
inline __attribute__((always_inline)) void DrawLine(int* a, int* b) {
  const LineFit& fit = Picture.Lines;
  const Band band = Thin ? Band{0, 0} : Band{fit.Above, fit.Full};
  const int low = fit.Low;
  const int xmax = fit.XMax;
  const int ymax = fit.YMax;

  // Both points inside the limits (nearly every line the projection hands
  // over) need neither the rejection nor the clamps.
  auto within = [low](int v, int high) {
    return static_cast<unsigned int>(v) - static_cast<unsigned int>(low) <= static_cast<unsigned int>(high - low);
  };
  if (!(within(a[0], xmax) && within(b[0], xmax) && within(a[1], ymax) && within(b[1], ymax))) {
    // Rejection: both ends beyond the same border.
    if ((a[0] < low && b[0] < low) || (a[0] > xmax && b[0] > xmax) || (a[1] < low && b[1] < low) ||
        (a[1] > ymax && b[1] > ymax))
      return;
    // Clamps, one axis at a time: a last guard, not a clipper.
    Clamp(b[0], low, xmax);
    Clamp(a[0], low, xmax);
    Clamp(b[1], low, ymax);
    Clamp(a[1], low, ymax);
  }
  if (LineProbe.Observer) LineProbe.Observer(a, b);
  LineProbe.Lines++;
  if (!Picture.Tiles->All) MarkLineTiles(*Picture.Tiles, a, b, Picture.LineWeight + 2);

  int dx = b[0] - a[0];
  int dy = b[1] - a[1];
  BITMAP* page = CurrentScreen;
  acquire_bitmap(page);
  // Rows of a linear bitmap lie a fixed distance apart.
  const int row = PulseRow(GlobalTimer);
  Pen pen = {page->line, page->line[1] - page->line[0], PixelUpdate[CurrentColour >> 6],
             ScaledRows[row], ReversedRows[row]};
  const bool x = abs(dx) > abs(dy);
  if (Thin || band.full == 0) {  // one pixel wide: the pair
    if (x)
      XMajor<0>(a, b, dx, dy, pen, band);
    else
      YMajor<0>(a, b, dx, dy, pen, band);
  } else {
    switch (band.full) {
      case 1: x ? XMajor<1>(a, b, dx, dy, pen, band) : YMajor<1>(a, b, dx, dy, pen, band); break;
      case 2: x ? XMajor<2>(a, b, dx, dy, pen, band) : YMajor<2>(a, b, dx, dy, pen, band); break;
      case 3: x ? XMajor<3>(a, b, dx, dy, pen, band) : YMajor<3>(a, b, dx, dy, pen, band); break;
      default: x ? XMajor<-1>(a, b, dx, dy, pen, band) : YMajor<-1>(a, b, dx, dy, pen, band); break;
    }
  }
  release_bitmap(page);
}

}  // namespace

void DoLine(int* a, int* b) {
  if (Picture.LineWeight == 1)
    DrawLine<true>(a, b);
  else
    DrawLine<false>(a, b);
}
