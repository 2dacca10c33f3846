// GIFs: the file the writer makes, read back through giflib's own reader;
// the lit rectangle of a picture; a failed write that leaves what was there.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pixel_rows.h"
#include "program/export_gif.h"
#include "platform/gif_file.h"
#include "render/gif_frames.h"
#include "render/colour.h"
#include "tests/test_support.h"

namespace {

TEST(LitBox, TheSmallestRectangleOfLight) {
  const struct {
    const char* what;
    std::vector<std::string> rows;  // '.' dark, '#' lit (63), 'c' colour bits only (64), no light
    bool lit;
    PixelBox box;
  } cases[] = {
      {"all dark", {"....", "....", "...."}, false, {0, 0, 0, 0}},
      {"colour with no light", {"c...", "..c.", "...c"}, false, {0, 0, 0, 0}},
      {"one pixel", {"....", "..#.", "...."}, true, {2, 1, 3, 2}},
      {"the corners", {"#...", "....", "...#"}, true, {0, 0, 4, 3}},
      {"a diagonal", {".#..", "..#.", "...."}, true, {1, 0, 3, 2}},
      {"the last column only", {"...#", "...#", "...."}, true, {3, 0, 4, 2}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<unsigned char>> pixels;
    std::vector<const unsigned char*> rows;
    for (const std::string& r : c.rows) {
      std::vector<unsigned char> row;
      for (char p : r) row.push_back(p == '#' ? 63 : p == 'c' ? 64 : 0);
      pixels.push_back(row);
    }
    for (const auto& row : pixels) rows.push_back(row.data());
    PixelBox box;
    ASSERT_EQ(LitBox(rows.data(), 4, static_cast<int>(rows.size()), 63, box), c.lit) << c.what;
    if (!c.lit) continue;
    EXPECT_EQ(box.Left, c.box.Left) << c.what;
    EXPECT_EQ(box.Top, c.box.Top) << c.what;
    EXPECT_EQ(box.Right, c.box.Right) << c.what;
    EXPECT_EQ(box.Bottom, c.box.Bottom) << c.what;
  }
}

struct ReadFrame {
  int Left, Top, Width, Height, Delay, Disposal;
  std::vector<unsigned char> Pixels;
};

// The GIF as giflib reads it: its size, palette and frames.
struct ReadGif {
  int Width = 0, Height = 0;
  std::vector<GifColorType> Palette;
  std::vector<ReadFrame> Frames;
  bool Loops = false;
};

bool Read(const std::string& path, ReadGif& out) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return false;
  }
  out.Width = gif->SWidth;
  out.Height = gif->SHeight;
  if (gif->SColorMap) out.Palette.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
  for (int i = 0; i < gif->ImageCount; i++) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control = {};
    DGifSavedExtensionToGCB(gif, i, &control);
    ReadFrame f = {image.ImageDesc.Left, image.ImageDesc.Top, image.ImageDesc.Width, image.ImageDesc.Height,
                   control.DelayTime, control.DisposalMode, {}};
    f.Pixels.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
    out.Frames.push_back(f);
    for (int e = 0; e < image.ExtensionBlockCount; e++)
      if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE) out.Loops = true;
  }
  DGifCloseFile(gif, &error);
  return true;
}

class GifExport : public PageTest {};

// Black, black, a lit picture, black: one dot held for both black frames,
// the lit rectangle exactly as the page holds it, one dot at the end.
TEST_F(GifExport, LitRectanglesAndBlackRunsInTheGamesColours) {
  TempDir dir;
  BuildPalette();
  UsePage(64, 48);
  clear_bitmap(Page);
  CGifFrames frames;
  const std::string path = dir.File("a.gif");
  ASSERT_TRUE(frames.Open(path, 64, 48)) << frames.Why;
  ASSERT_TRUE(frames.Add(Page, 2));
  ASSERT_TRUE(frames.Add(Page, 2));
  putpixel(Page, 10, 5, ColourRed | 63);
  putpixel(Page, 20, 7, ColourBlue | 12);
  putpixel(Page, 15, 30, 64);  // a colour with no light: outside the rectangle
  ASSERT_TRUE(frames.Add(Page, 2));
  clear_bitmap(Page);
  ASSERT_TRUE(frames.Add(Page, 200));
  ASSERT_TRUE(frames.Finish()) << frames.Why;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.gif"}) << "no temporary file left";

  ReadGif gif;
  ASSERT_TRUE(Read(path, gif));
  EXPECT_EQ(gif.Width, 64);
  EXPECT_EQ(gif.Height, 48);
  EXPECT_TRUE(gif.Loops);
  ASSERT_EQ(gif.Palette.size(), 256u);
  const struct {
    int index, r, g, b;
  } colours[] = {{0, 0, 0, 0}, {ColourWhite | 63, 255, 255, 255}, {ColourWhite | 32, 130, 130, 130}};
  for (const auto& c : colours) {
    const RGB& p = GamePalette[c.index];
    EXPECT_EQ(gif.Palette[c.index].Red, (p.r << 2) | (p.r >> 4)) << c.index;
    EXPECT_EQ(gif.Palette[c.index].Green, (p.g << 2) | (p.g >> 4)) << c.index;
    EXPECT_EQ(gif.Palette[c.index].Blue, (p.b << 2) | (p.b >> 4)) << c.index;
  }
  EXPECT_EQ(gif.Palette[ColourWhite | 63].Red, 255);
  ASSERT_EQ(gif.Frames.size(), 3u);
  const ReadFrame& before = gif.Frames[0];
  EXPECT_EQ(std::vector<int>({before.Left, before.Top, before.Width, before.Height, before.Delay}),
            std::vector<int>({0, 0, 1, 1, 4}));
  EXPECT_EQ(before.Pixels, std::vector<unsigned char>{0});
  const ReadFrame& lit = gif.Frames[1];
  EXPECT_EQ(std::vector<int>({lit.Left, lit.Top, lit.Width, lit.Height, lit.Delay}),
            std::vector<int>({10, 5, 11, 3, 2}));
  std::vector<unsigned char> rectangle(33, 0);  // 11 x 3, lit at its corners
  rectangle[0] = ColourRed | 63;
  rectangle[2 * 11 + 10] = ColourBlue | 12;
  EXPECT_EQ(lit.Pixels, rectangle);
  const ReadFrame& after = gif.Frames[2];
  EXPECT_EQ(std::vector<int>({after.Width, after.Height, after.Delay}), std::vector<int>({1, 1, 200}));
  for (const ReadFrame& f : gif.Frames) EXPECT_EQ(f.Disposal, DISPOSE_BACKGROUND);
}

// A write that fails part way (the file-size limit of a full disk) says
// why, leaves no temporary file and leaves the file there as it was; a
// folder that is not there is said at once.
// A GIF may not grow past its limit: the write that would pass it fails,
// says so, and leaves what was there, with no file of its own.
TEST_F(GifExport, ALimitStopsTheFileBeforeItIsPassed) {
  TempDir dir;
  BuildPalette();
  const std::string path = dir.File("kept.gif");
  WriteBytes(path, {'o', 'l', 'd'});
  CGifFrames gif;
  ASSERT_TRUE(gif.Open(path, 64, 48, 4096));
  BITMAP* page = create_bitmap_ex(8, 64, 48);
  bool ok = true;
  int frames = 0;
  for (; ok && frames < 1000; frames++) {
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 64; x++) page->line[y][x] = static_cast<unsigned char>(1 + ((x * 7 + y * 13 + frames) % 62));
    ok = gif.Add(page, 2);
  }
  destroy_bitmap(page);
  EXPECT_FALSE(ok) << "4 KB hold a few frames of noise, not a thousand";
  EXPECT_GT(frames, 1);
  EXPECT_LE(gif.Bytes(), 4096);
  EXPECT_NE(gif.Why.find("grow past"), std::string::npos) << gif.Why;
  EXPECT_FALSE(gif.Finish());
  EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'})) << "what was there stays";
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.gif"}) << "no half GIF left";
}

// Said before an export starts: whether its replay is long enough, at its
// size, that it may pass the limit. A real game at 640 x 480 never is.
TEST(ExportNotice, SaidOnlyWhereTheLimitMayBePassed) {
  const struct {
    size_t frames;
    int width, height;
    const char* notice;
  } cases[] = {
      {3000, 640, 480, ""},      // a minute of play: about 110 MB at most
      {29127, 640, 480, ""},     // just under the limit, by three times the usual
      {29128, 640, 480, "29128 frames at 640 x 480 may make more than the 1024 MB an export writes; it stops there"},
      {3000, 7680, 4320, "3000 frames at 7680 x 4320 may make more than the 1024 MB an export writes; it stops there"},
      {0, 7680, 4320, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportSizeNotice(c.frames, c.width, c.height), c.notice) << c.frames;
}

TEST_F(GifExport, AFailedWriteLeavesWhatWasThere) {
  TempDir dir;
  BuildPalette();
  const std::string path = dir.File("kept.gif");
  WriteBytes(path, {'o', 'l', 'd'});
  UsePage(320, 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) putpixel(Page, x, y, (x * 7 + y * 13) & 255);  // poor to compress
  std::string why;
  bool finished = true;
  WithFileSizeLimit(20000, [&] {
    CGifFrames frames;
    finished = frames.Open(path, 320, 240);
    for (int i = 0; i < 4 && finished; i++) finished = frames.Add(Page, 2);
    finished = finished && frames.Finish();
    why = frames.Why;
  });
  EXPECT_FALSE(finished);
  EXPECT_NE(why.find("cannot write " + path + ": File too large"), std::string::npos) << why;
  EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.gif"});

  CGifFile gif;
  const unsigned char palette[256][3] = {};
  EXPECT_FALSE(gif.Open(dir.File("missing/a.gif"), 4, 4, palette, &why));
  EXPECT_EQ(why, "cannot write " + dir.File("missing/a.gif") + ": No such file or directory");
}

}  // namespace
