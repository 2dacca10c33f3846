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
// Requires ScreenWidth x ScreenHeight to fit CurrentScreen, and the lines
// fitted to that size; every pixel touched lies inside that page.
void DoLine(int* a, int* b);

// Fits the lines to the picture: their band and the limits that keep it on
// the page, from ScreenWidth, ScreenHeight and LineWeight. The display calls
// it whenever the picture changes size.
void FitLinesToPicture();

// The same line through the plain C++ runs only. On x86-64 DoLine's runs for
// lines 1 and 2 pixels wide are hand-scheduled; the tests hold the two equal.
void DoLinePortable(int* a, int* b);
bool RasteriserHasFastRuns();

// Tests and benchmarks: called with both points after clamping, for every line
// that is not rejected, before any pixel is written. Null in the game.
extern void (*DoLineObserver)(const int* a, const int* b);
// Statistics for the benchmarks: lines that got past the rejection test, and
// pixel steps taken by their runs, since the last reset.
extern unsigned long long RasterisedLines;
extern unsigned long long RasteriserSteps;
