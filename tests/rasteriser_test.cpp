// DoLine pixel by pixel: the worked examples, symmetry, the plain reference
// form on many seeded random lines, and no write outside the page.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/frame_counter.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/rasteriser.h"
#include "render/target.h"
#include "tests/reference_rasteriser.h"
#include "tests/test_support.h"

namespace {

int Fx(double v) { return static_cast<int>(v * 65536.0); }

class Rasteriser : public PageTest {
 protected:
  // Draws from (x0, y0) to (x1, y1) in pixels; returns the arrays afterwards.
  std::pair<std::array<int, 2>, std::array<int, 2>> Draw(double x0, double y0, double x1, double y1) {
    int a[2] = {Fx(x0), Fx(y0)}, b[2] = {Fx(x1), Fx(y1)};
    DoLine(a, b);
    return {{a[0], a[1]}, {b[0], b[1]}};
  }
  // Every non-zero pixel must be listed; listed pixels must hold their value.
  void ExpectExactly(std::initializer_list<std::array<int, 3>> pixels) {
    int listed = 0;
    for (const auto& p : pixels) {
      EXPECT_EQ(Pixel(p[0], p[1]), p[2]) << "pixel (" << p[0] << ", " << p[1] << ")";
      listed += p[2] != 0;
    }
    EXPECT_EQ(Lit(), listed);
  }
  const int* Row0() const { return AddTables[0]; }
};

TEST_F(Rasteriser, HorizontalWholeLineLightsBothEnds) {
  SetColour(ColourRed);
  Draw(10, 20, 15, 20);
  for (int x = 10; x <= 15; x++) {
    EXPECT_EQ(Pixel(x, 20), ColourRed | 31) << x;
    EXPECT_EQ(Pixel(x, 21), ColourRed | 0) << x;
  }
  EXPECT_EQ(Pixel(9, 20), 0);
  EXPECT_EQ(Pixel(16, 20), 0);
  EXPECT_EQ(Lit(), 12);
}

TEST_F(Rasteriser, HalfPixelEndsGetPartialLight) {
  auto arrays = Draw(10.5, 20, 15.5, 20);
  ExpectExactly({{10, 20, 22}, {11, 20, 31}, {12, 20, 31}, {13, 20, 31}, {14, 20, 31},
                 {15, 20, 31}, {16, 20, 22}});
  EXPECT_EQ(arrays.second[0], Fx(15.0)) << "the end point's fraction is cleared in place";
  EXPECT_EQ(arrays.second[1], Fx(20.0));
}

TEST_F(Rasteriser, ExactDiagonalIsYMajor) {
  SetColour(ColourGreen);
  Draw(10, 10, 13, 13);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(Pixel(10 + i, 10 + i), ColourGreen | 31) << i;
    EXPECT_EQ(Pixel(11 + i, 10 + i), ColourGreen | 0) << i;
  }
  EXPECT_EQ(Pixel(10, 11), 0) << "the x-major path would have lit below";
}

TEST_F(Rasteriser, HalfwayBetweenRowsSplitsTheLight) {
  Draw(10, 20.5, 14, 20.5);
  for (int x = 10; x <= 14; x++) {
    EXPECT_EQ(Pixel(x, 20), 22) << x;
    EXPECT_EQ(Pixel(x, 21), 22) << x;
  }
  EXPECT_EQ(Lit(), 10);
}

TEST_F(Rasteriser, ZeroLengthLines) {
  Draw(10.25, 20.5, 10.25, 20.5);
  ExpectExactly({{10, 20, Row0()[95]}, {10, 21, Row0()[95]}, {11, 20, Row0()[31]}, {11, 21, Row0()[32]}});
  clear_bitmap(Page);
  SetColour(ColourBlue);
  Draw(30, 40, 30, 40);
  EXPECT_EQ(Pixel(30, 40), ColourBlue | Row0()[255]);
  EXPECT_EQ(Pixel(31, 40), ColourBlue | 0);
  EXPECT_EQ(Pixel(30, 41), 0);
  EXPECT_EQ(Lit(), 2);
}

TEST_F(Rasteriser, RejectsLinesWhollyBeyondOneBorder) {
  const double cases[][4] = {
      {0.5, 100, 0.9, 200}, {700, 10, 800, 20}, {100, -5, 200, 0.99}, {100, 479, 200, 500},
      {-1000, -1000, -1, 5000}};
  for (const auto& c : cases) {
    int a[2] = {Fx(c[0]), Fx(c[1])}, b[2] = {Fx(c[2]), Fx(c[3])};
    int a0[2] = {a[0], a[1]}, b0[2] = {b[0], b[1]};
    DoLine(a, b);
    EXPECT_EQ(Lit(), 0) << c[0] << "," << c[1];
    EXPECT_EQ(memcmp(a, a0, sizeof a), 0) << "a rejected line leaves its arrays alone";
    EXPECT_EQ(memcmp(b, b0, sizeof b), 0);
  }
}

TEST_F(Rasteriser, ClampsEachAxisOnItsOwn) {
  Draw(-50, 100, 100, 100);
  EXPECT_EQ(Pixel(0, 100), 0);
  for (int x = 1; x <= 100; x++) ASSERT_EQ(Pixel(x, 100), 31) << x;
  EXPECT_EQ(Lit(), 100);

  clear_bitmap(Page);
  auto arrays = Draw(600, 100, 700, 200);
  EXPECT_EQ(arrays.first[0], Fx(600));
  EXPECT_EQ(arrays.second[0], Fx(638)) << "x clamped to XMAX, y untouched: the segment bends";
  EXPECT_EQ(arrays.second[1], Fx(200));
  EXPECT_EQ(Pixel(600, 100), 31);
  EXPECT_EQ(Pixel(638, 200), 31);
  for (int y = 100; y <= 200; y++) {
    int lit = 0;
    for (int x = 600; x <= 639; x++) lit += Pixel(x, y) != 0;
    EXPECT_GE(lit, 1) << "row " << y << " of the bent stroke";
  }
  EXPECT_EQ(Pixel(639, 200), 0);
}

TEST_F(Rasteriser, LimitsThemselvesAreInside) {
  auto arrays = Draw(1.0, 5, 638.0, 5);
  EXPECT_EQ(arrays.first[0], Fx(1.0));
  EXPECT_EQ(arrays.second[0], Fx(638.0));
  EXPECT_EQ(Pixel(1, 5), 31);
  EXPECT_EQ(Pixel(638, 5), 31);
  EXPECT_EQ(Pixel(0, 5), 0);
  EXPECT_EQ(Pixel(639, 5), 0);
}

// Random lines of every kind the projection can hand over.
struct LineMaker {
  std::mt19937 rng;
  explicit LineMaker(unsigned seed) : rng(seed) {}
  int Coord(int extent) {
    std::uniform_int_distribution<int> kind(0, 9);
    switch (kind(rng)) {
      case 0: return std::uniform_int_distribution<int>(-0x7FFFFFFF, 0x7FFFFFFF)(rng);  // saturated or wild
      case 1: return std::uniform_int_distribution<int>(0, 4)(rng) << 16;               // near the low border
      case 2: return (extent - 2 - std::uniform_int_distribution<int>(0, 2)(rng)) << 16;  // near the high one
      case 3: return std::uniform_int_distribution<int>(1, extent - 2)(rng) << 16;      // whole pixels
      default: return std::uniform_int_distribution<int>(-40 * 65536, (extent + 40) * 65536)(rng);
    }
  }
  // a + d, wrapping round as the hardware does rather than overflowing.
  static int Wrap(int a, int d) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(d)); }
  void Make(int* a, int* b, int w, int h) {
    a[0] = Coord(w);
    a[1] = Coord(h);
    std::uniform_int_distribution<int> shape(0, 9);
    switch (shape(rng)) {
      case 0: b[0] = a[0]; b[1] = a[1]; break;            // zero length
      case 1: b[0] = Coord(w); b[1] = a[1]; break;        // horizontal
      case 2: b[0] = a[0]; b[1] = Coord(h); break;        // vertical
      case 3: {                                           // exact diagonal
        int d = std::uniform_int_distribution<int>(-300, 300)(rng) * 65536;
        b[0] = Wrap(a[0], d);
        b[1] = Wrap(a[1], shape(rng) & 1 ? d : -d);
        break;
      }
      case 4: b[0] = Wrap(a[0], std::uniform_int_distribution<int>(-0x30000, 0x30000)(rng));  // short
              b[1] = Wrap(a[1], std::uniform_int_distribution<int>(-0x30000, 0x30000)(rng)); break;
      default: b[0] = Coord(w); b[1] = Coord(h); break;
    }
  }
};

// The game's DoLine and the plain reference form on the same random lines,
// in pictures of every line weight: 640 x 480 and 1024 x 768 (1 pixel),
// 1280 x 960 and 1440 x 1080 (2), 1920 x 1440 (3) and 2880 x 2160 (4).
TEST_F(Rasteriser, MatchesTheReferenceOnRandomLines) {
  const struct {
    int width, height, weight, batches;
  } sizes[] = {{640, 480, 1, 301}, {1024, 768, 1, 51}, {1280, 960, 2, 101},
               {1440, 1080, 2, 51},  {1920, 1440, 3, 51}, {2880, 2160, 4, 31}};
  const int colours[4] = {ColourWhite, ColourRed, ColourGreen, ColourBlue};
  for (const auto& size : sizes) {
    BITMAP* page = create_bitmap_ex(8, size.width, size.height);
    BITMAP* reference = create_bitmap_ex(8, size.width, size.height);
    clear_bitmap(page);
    clear_bitmap(reference);
    SetRenderTarget(page);
    ASSERT_EQ(Picture.LineWeight, size.weight) << size.width;
    LineMaker maker(20261215 + size.width);
    int mismatches = 0;
    for (int batch = 0; batch < size.batches && mismatches == 0; batch++) {
      for (int i = 0; i < 41; i++) {
        int a[2], b[2];
        maker.Make(a, b, size.width, size.height);
        GlobalTimer = maker.rng();
        SetColour(colours[maker.rng() & 3]);
        int ra[2] = {a[0], a[1]}, rb[2] = {b[0], b[1]};
        SetRenderTarget(page);
        DoLine(a, b);
        SetRenderTarget(reference);
        DoLineReference(ra, rb);
        if (memcmp(a, ra, sizeof a) || memcmp(b, rb, sizeof b)) {
          ADD_FAILURE() << size.width << ": arrays differ after a line in batch " << batch;
          mismatches++;
        }
      }
      for (int y = 0; y < size.height; y++)
        if (memcmp(page->line[y], reference->line[y], static_cast<size_t>(size.width)) != 0) {
          ADD_FAILURE() << size.width << ": pages differ in row " << y << " after batch " << batch;
          mismatches++;
          break;
        }
    }
    int lit = 0;
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < size.width; x++) lit += page->line[y][x] != 0;
    EXPECT_GT(lit, size.width * size.height / 30) << size.width << ": the lines should cover much of the page";
    SetRenderTarget(Page);
    destroy_bitmap(page);
    destroy_bitmap(reference);
  }
}

// In a picture k times 480 rows high a line is k pixels wide: a band of
// k - 1 pixels of full light between the two split ends, so it carries the
// thin line's light plus k - 1 full pixels at every step.
TEST_F(Rasteriser, LinesKeepTheirWeightInBiggerPictures) {
  const struct {
    int width, height, weight;
  } sizes[] = {{640, 480, 1}, {960, 720, 1}, {1280, 960, 2}, {1920, 1440, 3}, {2560, 1920, 4}};
  long thinLight = 0;
  for (const auto& size : sizes) {
    BITMAP* page = create_bitmap_ex(8, size.width, size.height);
    clear_bitmap(page);
    SetRenderTarget(page);
    ASSERT_EQ(Picture.LineWeight, size.weight) << size.height;
    GlobalTimer = 0;
    SetColour(ColourWhite);
    // Horizontal, a quarter of the way between rows 100 and 101; and vertical.
    int a[2] = {Fx(50), Fx(100.25)}, b[2] = {Fx(250), Fx(100.25)};
    DoLine(a, b);
    int c[2] = {Fx(400.75), Fx(50)}, d[2] = {Fx(400.75), Fx(250)};
    DoLine(c, d);
    int rows = 0, columns = 0;
    long light = 0;
    for (int y = 0; y < size.height; y++) rows += page->line[y][150] != 0;
    for (int x = 0; x < size.width; x++) columns += page->line[150][x] != 0;
    for (int y = 0; y < size.height; y++)
      for (int x = 0; x < size.width; x++) light += page->line[y][x] & 63;
    EXPECT_EQ(rows, size.weight + 1) << size.height << " rows high: rows lit across the horizontal line";
    EXPECT_EQ(columns, size.weight + 1) << size.height << ": columns lit across the vertical one";
    if (size.weight == 1 && size.height == 480) thinLight = light;
    const long fullPixel = AddTables[PulseRow(0)][255];
    EXPECT_EQ(light, thinLight + 2 * 201 * (size.weight - 1) * fullPixel) << size.height << " rows high";
    SetRenderTarget(Page);
    destroy_bitmap(page);
  }
}

TEST_F(Rasteriser, SwappingTheEndsGivesTheSamePage) {
  BITMAP* other = create_bitmap_ex(8, 640, 480);
  LineMaker maker(77);
  for (int i = 0; i < 401; i++) {
    int a[2], b[2];
    maker.Make(a, b, 640, 480);
    GlobalTimer = maker.rng();
    int sa[2] = {b[0], b[1]}, sb[2] = {a[0], a[1]};
    clear_bitmap(Page);
    clear_bitmap(other);
    SetRenderTarget(Page);
    DoLine(a, b);
    SetRenderTarget(other);
    DoLine(sa, sb);
    for (int y = 0; y < 480; y++)
      ASSERT_EQ(memcmp(Page->line[y], other->line[y], 640), 0) << "line " << i << " row " << y;
  }
  SetRenderTarget(Page);
  destroy_bitmap(other);
}

TEST_F(Rasteriser, NeverTouchesAPixelOutsideThePage) {
  // The page is a window into a larger bitmap: anything written beyond its
  // edges would land in the guard band around it.
  const int guard = 8;
  for (auto size : {std::pair<int, int>{640, 480}, {1024, 768}, {1280, 960}, {1920, 1440}, {2880, 2160}}) {
    BITMAP* parent = create_bitmap_ex(8, size.first + 2 * guard, size.second + 2 * guard);
    clear_bitmap(parent);
    BITMAP* page = create_sub_bitmap(parent, guard, guard, size.first, size.second);
    SetRenderTarget(page);
    LineMaker maker(size.first);
    for (int i = 0; i < 20001; i++) {
      int a[2], b[2];
      maker.Make(a, b, size.first, size.second);
      GlobalTimer = i;
      DoLine(a, b);
    }
    int outside = 0, inside = 0;
    for (int y = 0; y < parent->h; y++)
      for (int x = 0; x < parent->w; x++) {
        bool in = x >= guard && y >= guard && x < guard + size.first && y < guard + size.second;
        (in ? inside : outside) += parent->line[y][x] != 0;
      }
    EXPECT_EQ(outside, 0) << size.first;
    EXPECT_GT(inside, 1000) << size.first;
    destroy_bitmap(page);
    destroy_bitmap(parent);
  }
  SetRenderTarget(Page);
}

}  // namespace

namespace {

// Every pixel a line lights lies in a tile the line marked, at every line
// weight and wherever it is clamped: a clear of the marked tiles then leaves
// the whole picture black, as a clear of all of it would.
TEST_F(Rasteriser, LinesMarkEveryTileTheyLight) {
  const struct {
    int width, height, rounds;
  } sizes[] = {{640, 480, 201}, {1024, 768, 101}, {1440, 1080, 41},
               {1920, 1440, 21},  {2880, 2160, 11}, {5760, 4320, 3}};
  for (const auto& size : sizes) {
    BITMAP* page = create_bitmap_ex(8, size.width, size.height);
    clear_bitmap(page);
    SetRenderTarget(page);
    ClearScreen();  // now known to be black: nothing marked
    ASSERT_FALSE(Picture.Tiles->All);
    LineMaker maker(20261216 + size.width);
    int unmarked = 0, left = 0, everything = 0;
    for (int round = 0; round < size.rounds; round++) {
      for (int i = 0; i < 25; i++) {  // few enough that some tiles stay dark
        int a[2], b[2];
        maker.Make(a, b, size.width, size.height);
        GlobalTimer = maker.rng();
        SetColour(ColourWhite);
        DoLine(a, b);
      }
      const TileGrid& tiles = *Picture.Tiles;
      for (int y = 0; y < size.height; y++)
        for (int x = 0; x < size.width; x++)
          if (page->line[y][x] && !TileLit(tiles, x / TileWidth, y / TileHeight)) unmarked++;
      int marked = 0;
      for (unsigned char m : tiles.Lit) marked += m;
      everything += marked == tiles.Columns * tiles.Rows;
      ClearScreen();
      for (int y = 0; y < size.height; y++)
        for (int x = 0; x < size.width; x++) left += page->line[y][x] != 0;
    }
    EXPECT_EQ(unmarked, 0) << size.width << ": lit pixels outside the marked tiles";
    EXPECT_EQ(left, 0) << size.width << ": the clear of the marked tiles left light";
    EXPECT_LT(everything, size.rounds) << size.width << ": every tile marked every time proves nothing";
    SetRenderTarget(Page);
    destroy_bitmap(page);
  }
}

// A row of tiles as stretches: where lit now, lit before or both, and
// each change of that ends a stretch.
TEST(Tiles, RowSpans) {
  const struct {
    const char* now;
    const char* was;  // null: only one grid
    std::vector<int> spans;
  } cases[] = {
      {"........", nullptr, {}},
      {"##..#...", nullptr, {0, 2, 1, 4, 5, 1}},
      {".......#", nullptr, {7, 8, 1}},
      {"##..#...", "..#.##..", {0, 2, 1, 2, 3, 2, 4, 5, 3, 5, 6, 2}},
      {"########", "########", {0, 8, 3}},
      {"........", "#......#", {0, 1, 2, 7, 8, 2}},
  };
  for (const auto& c : cases) {
    TileGrid now, was;
    SizeTileGrid(now, 8 * TileWidth, 2 * TileHeight);
    SizeTileGrid(was, 8 * TileWidth, 2 * TileHeight);
    ClearTileGrid(now);
    ClearTileGrid(was);
    for (int i = 0; i < 8; i++) {
      now.Lit[8 + i] = c.now[i] == '#';  // row 1; row 0 stays dark
      if (c.was) was.Lit[8 + i] = c.was[i] == '#';
    }
    std::vector<int> spans = {99};
    TileRowSpans(now, c.was ? &was : nullptr, 1, spans);
    EXPECT_EQ(spans, c.spans) << c.now << " / " << (c.was ? c.was : "-");
    TileRowSpans(now, c.was ? &was : nullptr, 0, spans);
    EXPECT_TRUE(spans.empty());
  }
}

// A picture painted by anyone but the rasteriser (a test, a tool) is of
// unknown contents once drawing is pointed at it: the next clear clears it all.
TEST_F(Rasteriser, APictureOfUnknownContentsIsClearedWhole) {
  clear_to_color(Page, 7);
  SetRenderTarget(Page);
  EXPECT_TRUE(Picture.Tiles->All);
  ClearScreen();
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(Picture.Tiles->All);
}

}  // namespace
