// WriteText placing and spans (read from the segments it hands to Line3f,
// carried through the matrix current at that moment), the font table, and
// DrawObject2d's list format.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/text.h"
#include "tests/test_support.h"

namespace {

struct Span {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
};

Span Extent() {
  Span s;
  for (const CapturedLine& l : CapturedLines)
    for (const float* p : {l.wa, l.wb}) {
      s.x0 = std::min(s.x0, p[0]);
      s.x1 = std::max(s.x1, p[0]);
      s.y0 = std::min(s.y0, p[1]);
      s.y1 = std::max(s.y1, p[1]);
    }
  return s;
}

class Text : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    StartCapture();
  }
};

TEST_F(Text, CentredSpanOfCity12) {
  WriteText(TextCentre, "City %d", 12);
  Span s = Extent();
  EXPECT_FLOAT_EQ(s.x0, -3.5f);
  EXPECT_NEAR(s.x1, 3.3f, 1e-5f);
  EXPECT_FLOAT_EQ(s.y0, -0.5f);
  EXPECT_FLOAT_EQ(s.y1, 0.5f);
}

TEST_F(Text, LeftAndRightPlacing) {
  WriteText(TextLeft, "AB");
  Span left = Extent();
  EXPECT_FLOAT_EQ(left.x0, 0.0f);
  EXPECT_NEAR(left.x1, 1.8f, 1e-5f);
  CapturedLines.clear();
  WriteText(TextRight, "AB");
  Span right = Extent();
  EXPECT_FLOAT_EQ(right.x0, -2.0f);
  EXPECT_NEAR(right.x1, -0.2f, 1e-5f);
  CapturedLines.clear();
  WriteText(7, "A");  // an unknown placing starts at the origin
  EXPECT_FLOAT_EQ(Extent().x0, 0.0f);
}

TEST_F(Text, LowerCaseUsesTheCapitals) {
  WriteText(TextLeft, "Press space to start");
  auto lower = CapturedLines;
  CapturedLines.clear();
  WriteText(TextLeft, "PRESS SPACE TO START");
  ASSERT_EQ(lower.size(), CapturedLines.size());
  for (size_t i = 0; i < lower.size(); i++)
    EXPECT_EQ(memcmp(lower[i].wa, CapturedLines[i].wa, sizeof lower[i].wa), 0) << i;
  EXPECT_FLOAT_EQ(Extent().x1, 19.8f);
}

// The player's locale does not reach the game's texts: numbers keep their
// decimal point (the font has no comma) whatever LC_ALL says.
TEST_F(Text, NumbersIgnoreThePlayersLocale) {
  std::string before = setlocale(LC_ALL, nullptr);
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here (tools/install_deps.sh test makes it)";
  char probe[8];
  snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5") << "the locale is in force for everything else";
  WriteText(TextLeft, "Altitude %.2f", 5.0);
  auto formatted = CapturedLines;
  setlocale(LC_ALL, before.c_str());
  CapturedLines.clear();
  WriteText(TextLeft, "Altitude 5.00");
  ASSERT_EQ(formatted.size(), CapturedLines.size());
  for (size_t i = 0; i < formatted.size(); i++)
    EXPECT_EQ(memcmp(formatted[i].wa, CapturedLines[i].wa, sizeof formatted[i].wa), 0) << i;
}

TEST_F(Text, GlyphlessCharactersOnlyAdvance) {
  WriteText(TextLeft, " \"#$%%&*+;<=>@[~\x7f\xc3");
  EXPECT_TRUE(CapturedLines.empty());
  WriteText(TextLeft, "I#I");
  Span s = Extent();
  EXPECT_FLOAT_EQ(s.x0, 0.0f);
  EXPECT_FLOAT_EQ(s.x1, 2.8f);
  CapturedLines.clear();
  WriteText(TextCentre, "\x01\x01");  // control characters still count in the width
  WriteText(TextCentre, "\x01I");
  EXPECT_FLOAT_EQ(Extent().x0, 0.0f);
}

TEST_F(Text, DotsAreZeroLengthSegments) {
  WriteText(TextLeft, ".");
  ASSERT_EQ(CapturedLines.size(), 1u);
  const CapturedLine& l = CapturedLines[0];
  EXPECT_EQ(memcmp(l.wa, l.wb, sizeof l.wa), 0);
  EXPECT_FLOAT_EQ(l.wa[0], 0.4f);
  EXPECT_FLOAT_EQ(l.wa[1], -0.5f);
  CapturedLines.clear();
  WriteText(TextLeft, "!?");
  EXPECT_EQ(CapturedLines.size(), 2u + 5u);
}

TEST_F(Text, EmptyTextDrawsNothingAndKeepsTheStack) {
  alTranslatef(1, 2, 3);
  MATRIX_f before = *CurrentMatrix;
  MATRIX_f* top = CurrentMatrix;
  WriteText(TextCentre, "%s", "");
  EXPECT_TRUE(CapturedLines.empty());
  EXPECT_EQ(CurrentMatrix, top);
  EXPECT_EQ(memcmp(&before, CurrentMatrix, sizeof before), 0);
  WriteText(TextCentre, "Quarvex!");
  EXPECT_EQ(CurrentMatrix, top);
  EXPECT_EQ(memcmp(&before, CurrentMatrix, sizeof before), 0);
}

TEST_F(Text, LongTextIsCutAtOneHundredCharacters) {
  std::string text(150, 'I');
  WriteText(TextCentre, "%s", text.c_str());
  EXPECT_EQ(CapturedLines.size(), 300u);  // three strokes per I
  Span s = Extent();
  EXPECT_FLOAT_EQ(s.x0, -50.0f);
  EXPECT_NEAR(s.x1, 49.8f, 1e-4f);
}

TEST(Font, TableShape) {
  // Every glyph's list ends within its block, and the block is zero after it.
  int longest = 0;
  for (int g = 0; g < GlyphCount; g++) {
    int i = 0;
    while (int n = static_cast<int>(Alphabet[g][i])) i += 1 + 2 * n;
    i++;
    longest = std::max(longest, i);
    for (int j = i; j < GlyphFloats; j++) EXPECT_EQ(Alphabet[g][j], 0.0f) << g << " " << j;
  }
  EXPECT_EQ(longest, 20);
  const float b[] = {9, 0, 0.5f, 0.5f, 0.5f, 1, 0.25f, 0.5f, 0, 0, 0, 0, 1, 0.5f, 1, 1, 0.75f, 0.5f, 0.5f, 0};
  EXPECT_EQ(memcmp(Alphabet['B' - 32], b, sizeof b), 0);
  const float q[] = {6, 0, 0, 0, 1, 1, 1, 1, 0.5f, 0.5f, 0, 0, 0, 2, 0.67f, 0.25f, 1, 0, 0};
  EXPECT_EQ(memcmp(Alphabet['Q' - 32], q, sizeof q), 0);
  const float one[] = {3, 0.5f, 0, 0.5f, 1, 0.22f, 0.75f, 2, 0, 0, 1, 0, 0};
  EXPECT_EQ(memcmp(Alphabet['1' - 32], one, sizeof one), 0);
  for (char c : std::string(" \"#$%&*+;<=>@")) EXPECT_EQ(Alphabet[c - 32][0], 0.0f) << c;
}

TEST(Font, SegmentCounts) {
  // Segments per glyph, counted from the table by hand.
  const struct {
    char c;
    int segments;
  } cases[] = {{'A', 4}, {'B', 8}, {'H', 3}, {'0', 5}, {'8', 5}, {'Z', 3}, {'-', 1},
               {'!', 2}, {'(', 3}, {'M', 4}, {'W', 4}, {':', 2}, {'R', 5}, {'Q', 6}};
  for (const auto& c : cases) {
    int segments = 0;
    for (const float* p = Alphabet[c.c - 32]; int n = static_cast<int>(*p); p += 1 + 2 * n)
      segments += n - 1;
    EXPECT_EQ(segments, c.segments) << c.c;
  }
}

TEST_F(Text, DrawObject2dListFormat) {
  const float empty[] = {0};
  DrawObject2d(empty);
  EXPECT_TRUE(CapturedLines.empty());
  const float list[] = {1, 5, 5, 2, 0, 0, 1, 1, 3, 2, 2, 3, 3, 4, 2, 0};
  DrawObject2d(list);
  ASSERT_EQ(CapturedLines.size(), 3u);
  EXPECT_EQ(CapturedLines[0].a[0], 0.0f);
  EXPECT_EQ(CapturedLines[0].b[1], 1.0f);
  EXPECT_EQ(CapturedLines[0].a[2], 0.0f);
  EXPECT_EQ(CapturedLines[2].a[0], 3.0f);
  EXPECT_EQ(CapturedLines[2].b[0], 4.0f);
}

// The title at a known matrix, saved as the game saves screenshots and read
// back: the lit box follows from the projection, and only white is used.
TEST_F(Text, TitlePictureThroughSaveBmp) {
  StopCapture();
  alTranslatef(0, 0, 10);
  WriteText(TextCentre, "Quarvex!");
  SetColour(ColourBlue);
  alTranslatef(0, -3, 0);
  for (int i = 0; i < 4; i++) {  // a square of lines below it
    float c = (i & 1) ? 1.0f : -1.0f;
    Line3f(-1, c, 0, 1, c, 0);
    Line3f(c, -1, 0, c, 1, 0);
  }
  TempDir dir;
  std::string path = dir.File("title.bmp");
  ASSERT_EQ(save_bmp(path.c_str(), Page, GamePalette), 0);
  PALETTE palette;
  BITMAP* back = load_bmp(path.c_str(), palette);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(bitmap_color_depth(back), 8);
  EXPECT_EQ(palette[64 + 40].r, 40);
  EXPECT_EQ(palette[64 + 40].g, 0);
  int x0 = 640, x1 = -1, y0 = 480, y1 = -1, other = 0, blue = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      int p = back->line[y][x];
      EXPECT_EQ(p, Page->line[y][x]);
      if ((p & 63) == 0) continue;
      if ((p & 0xC0) == ColourBlue) {
        blue++;
        EXPECT_GT(y, 256) << "the square lies below the title";
        continue;
      }
      other += (p & 0xC0) != ColourWhite;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  destroy_bitmap(back);
  // Ink from -4 (the Q's left edge) to 3.4 (the stroke of the '!', half way
  // across its glyph) and -0.5 to 0.5 at depth 10: columns 320 + 31.9 x,
  // rows 240 -/+ 239 * 0.0667.
  EXPECT_EQ(other, 0);
  EXPECT_NEAR(x0, 192, 1);
  EXPECT_NEAR(x1, 429, 1);
  EXPECT_NEAR(y0, 224, 1);
  EXPECT_NEAR(y1, 256, 1);
  EXPECT_GT(blue, 100);
}

}  // namespace
