// The intensity table, the pulse, the palette and the colour state.
#include <gtest/gtest.h>

#include "program/main_loop.h"
#include "render/colour.h"
#include "render/rasteriser.h"
#include "tests/test_support.h"

namespace {

// Checks how light and colour reach a pixel. AddTables is indexed by a row from 0 to 63 and a
// coverage from 0 to 255, and PulseRow turns a timer into such a row. The palette has four ramps
// of 64 entries, so a pixel is a colour base combined with an intensity from 0 to 63. The drawing
// tests set a colour, draw one dot and read the page back.
TEST(Colour, AddTablesCheckValues) {
  SetupPrimitives();
  EXPECT_EQ(AddTables[0][255], 31);
  EXPECT_EQ(AddTables[32][255], 47);
  for (int a = 58; a <= 63; a++) EXPECT_EQ(AddTables[a][255], 63) << a;
  // Row 57 is the last to stay under the ceiling of 63 at full coverage.
  EXPECT_LT(AddTables[57][255], 63);
  EXPECT_EQ(AddTables[0][128], 22);
  EXPECT_EQ(AddTables[63][128], 45);
  EXPECT_EQ(AddTables[32][64], 18);
  EXPECT_EQ(AddTables[0][127], 22);
}

TEST(Colour, LowCoverageAddsNothingAndFirstNonZeroColumns) {
  SetupPrimitives();
  for (int a = 0; a < 64; a++)
    for (int g = 0; g <= 2; g++) EXPECT_EQ(AddTables[a][g], 0) << a << "," << g;
  auto firstNonZero = [](int a) {
    int g = 0;
    while (AddTables[a][g] == 0) g++;
    return g;
  };
  // Higher rows light up sooner: row 63 from coverage 3, row 0 from 6.
  EXPECT_EQ(firstNonZero(0), 6);
  EXPECT_EQ(firstNonZero(63), 3);
}

TEST(Colour, PulseRowIsATriangleWave) {
  const struct {
    unsigned int timer;
    int row;
  } cases[] = {{0, 0},     {1, 0},     {2, 1},     {3, 1},     {126, 63},  {127, 63},
               {128, 63},  {129, 63},  {130, 62},  {254, 0},   {255, 0},   {256, 0},
               {258, 1},   {0xFFFFFFFFu, 0}, {64, 32}};
  // The wave repeats every 256 ticks, climbing one row per two ticks and then falling: 130 gives
  // (255 - 130) / 2 = 62. The largest unsigned value acts like 255 and gives 0.
  for (const auto& c : cases) EXPECT_EQ(PulseRow(c.timer), c.row) << c.timer;
}

TEST(Colour, PaletteHasFourRamps) {
  BuildPalette();
  for (int i = 0; i < 64; i++) {
    EXPECT_EQ(GamePalette[i].r, i);
    EXPECT_EQ(GamePalette[i].g, i);
    EXPECT_EQ(GamePalette[i].b, i);
    EXPECT_EQ(GamePalette[64 + i].r, i);
    EXPECT_EQ(GamePalette[64 + i].g, 0);
    EXPECT_EQ(GamePalette[128 + i].g, i);
    EXPECT_EQ(GamePalette[128 + i].b, 0);
    EXPECT_EQ(GamePalette[192 + i].b, i);
    EXPECT_EQ(GamePalette[192 + i].r, 0);
  }
}

TEST(Colour, InheritOnlyRecordsTheRequest) {
  SetColour(ColourGreen);
  SetColour(ColourInherit);
  EXPECT_EQ(RequestedColour, 255);
  EXPECT_EQ(CurrentColour, ColourGreen);
  SetColour(ColourBlue);
  EXPECT_EQ(RequestedColour, ColourBlue);
  EXPECT_EQ(CurrentColour, ColourBlue);
}

using PixelUpdate = PageTest;

// A zero-length line at a whole position adds row[255] to exactly one pixel
// (31 in row 0), which makes the pixel rule easy to see.
void Dot(int x, int y) {
  // Coordinates are 16.16 fixed point, so the shift leaves no fraction.
  int a[2] = {x << 16, y << 16}, b[2] = {x << 16, y << 16};
  DoLine(a, b);
}

TEST_F(PixelUpdate, SaturatesAt63AndTakesTheCurrentColour) {
  // 60 + 31 would be 91, which has to stop at 63 to keep out of the colour bits.
  Page->line[50][50] = 60;
  SetColour(ColourRed);
  Dot(50, 50);
  EXPECT_EQ(Pixel(50, 50), ColourRed | 63);
}

TEST_F(PixelUpdate, ALineOverAnotherColourAddsUnderTheNewColour) {
  Page->line[50][50] = ColourGreen | 10;
  SetColour(ColourRed);
  Dot(50, 50);
  // The old intensity survives the change of colour: 10 + 31 = 41.
  EXPECT_EQ(Pixel(50, 50), ColourRed | 41);
  EXPECT_EQ(Pixel(51, 50), ColourRed | 0) << "touched with no light, still takes the colour";
}

TEST_F(PixelUpdate, InheritDrawsInThePreviousColour) {
  SetColour(ColourBlue);
  SetColour(ColourInherit);
  Dot(20, 20);
  EXPECT_EQ(Pixel(20, 20), ColourBlue | 31);
}

}  // namespace
