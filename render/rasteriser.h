// The anti-aliased additive line: the only routine that writes picture pixels.
// Points are 16.16 fixed screen coordinates (x right, y down). The stroke is
// one pixel wide, its light split between the two pixels straddling the ideal
// line at every whole step of the major axis, with partial coverage at the ends.
// In a picture k times 480 rows high (LineWeight k) it is k pixels wide: the
// pair becomes a band, full light between the two split ends.
#pragma once

constexpr int FixedOne = 0x10000;

// Adds the line from a to b into CurrentScreen in CurrentColour, with the table
// row of this frame. Both arrays are scratch: coordinates are clamped in place
// and the end point's major coordinate loses its fraction, so pass copies.
// Every pixel touched lies inside the render target (render/target.h), by
// the limits fitted to it.
void DoLine(int* a, int* b);

// What tests, tools and benchmarks watch; the game leaves it alone.
struct RasteriserProbe {
  // Called with both points after clamping, for every line that is not
  // rejected, before any pixel is written. Null in the game.
  void (*Observer)(const int* a, const int* b);
  unsigned long long Lines;  // lines that got past the rejection test
  unsigned long long Steps;  // pixel steps taken by their runs
};
extern RasteriserProbe LineProbe;
