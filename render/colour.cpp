// Palette and intensity tables. The table is computed once in double; single
// precision would give the same integers.
#include "render/colour.h"

#include <cmath>

PALETTE GamePalette;
int AddTables[64][256];
int CurrentColour = ColourWhite;
int RequestedColour = ColourWhite;
unsigned char PixelUpdate[4][64 * 256];
unsigned int ScaledRows[64][256];
unsigned int ReversedRows[64][256];

void SetupPrimitives() {
  for (int a = 0; a < 64; a++) {
    // Row brightness eases along a half cosine from 127 to about 255.
    double level = 255.0 - 64.0 * (cos(M_PI * a / 64.0) + 1.0);
    for (int g = 0; g < 256; g++) {
      // A quarter sine over coverage: after the shift row 0 peaks at 31 and row 63 at 63, so every
      // entry fits the six intensity bits.
      double raw = level * sin(g * M_PI / 512.0);
      AddTables[a][g] = static_cast<int>(raw) >> 2;
    }
  }
  for (int a = 0; a < 64; a++)
    for (int h = 0; h < 256; h++) {
      // An entry plus the old pixel byte is the index into PixelUpdate: 5 becomes 1280, and 63 *
      // 256 + 255 is the last element.
      ScaledRows[a][h] = static_cast<unsigned int>(AddTables[a][h]) * 256;
      ReversedRows[a][h] = static_cast<unsigned int>(AddTables[a][255 - h]) * 256;
    }
  for (int c = 0; c < 4; c++)
    for (int w = 0; w < 64; w++)
      for (int old = 0; old < 256; old++) {
        // The old colour bits are dropped, so even w = 0 recolours: red 114 (intensity 50) plus 20
        // in green gives 70, held at 63, stored as 191.
        int v = (old & 63) + w;
        PixelUpdate[c][w * 256 + old] = static_cast<unsigned char>((v > 63 ? 63 : v) | (c << 6));
      }
}

void BuildPalette() {
  for (int i = 0; i < 64; i++) {
    unsigned char v = static_cast<unsigned char>(i);
    GamePalette[i].r = v;       GamePalette[i].g = v;       GamePalette[i].b = v;
    GamePalette[64 + i].r = v;  GamePalette[64 + i].g = 0;  GamePalette[64 + i].b = 0;
    GamePalette[128 + i].r = 0; GamePalette[128 + i].g = v; GamePalette[128 + i].b = 0;
    GamePalette[192 + i].r = 0; GamePalette[192 + i].g = 0; GamePalette[192 + i].b = v;
  }
}

void SetColour(int colour) {
  RequestedColour = colour;
  // ORing 255 into pixels would force full-intensity blue, so the current colour stays.
  if (colour != ColourInherit) CurrentColour = colour;
}
