// The colour model. A pixel byte is colour bits (7-6) | intensity (5-0); lines
// add light through AddTables instead of painting, saturating at 63, and the
// pixel takes the colour of the last line that touched it. Everything drawn in
// one frame uses the same table row, chosen from GlobalTimer, so the picture
// pulses between half and full brightness every 256 frames.
#pragma once
#include <allegro.h>

enum Colours {
  ColourWhite = 0,
  ColourRed = 64,
  ColourGreen = 128,
  ColourBlue = 192,
  ColourInherit = 255  // not a pixel colour: keep whatever is current when drawn
};

extern PALETTE GamePalette;      // four 64-step ramps; built once, applied after every mode change
extern int AddTables[64][256];   // [brightness row][coverage 0..255] -> intensity to add
extern int CurrentColour;        // ORed into every pixel written; always 0, 64, 128 or 192
extern int RequestedColour;      // the last SetColour argument, 255 included

// Tables derived from AddTables for the rasteriser's inner loop, so that a
// pixel update is one look-up: PixelUpdate[c >> 6][w * 256 + old] is the
// byte that pixel byte old becomes when w is added in colour c, and
// ScaledRows[r][h] = AddTables[r][h] * 256, ReversedRows[r][h] the same for
// coverage 255 - h.
extern unsigned char PixelUpdate[4][64 * 256];
extern unsigned int ScaledRows[64][256];
extern unsigned int ReversedRows[64][256];

void SetupPrimitives();          // fills AddTables and the derived tables
void BuildPalette();             // fills GamePalette
void SetColour(int colour);      // 255 only records the request

// The table row for a frame: a triangle wave over 256 frames.
inline int PulseRow(unsigned int timer) {
  return static_cast<int>(((timer >> 1) & 63) ^ ((timer & 128) ? 63u : 0u));
}
