#include "platform/pages.h"

#include <allegro.h>

#include <utility>
#include <vector>

#include "platform/video.h"
#include "platform/window_image.h"

BITMAP* Pages[2];
PageState PageLayout;

void PictureArea(int pageWidth, int pageHeight, int& x, int& y, int& width, int& height) {
  width = pageWidth;
  height = pageHeight;
  if (pageWidth * 3 > pageHeight * 4)
    width = pageHeight * 4 / 3;
  else if (pageWidth * 3 < pageHeight * 4)
    height = pageWidth * 3 / 4;
  x = (pageWidth - width) / 2;
  y = (pageHeight - height) / 2;
}

static void DestroyAll(BITMAP* (&bitmaps)[2]) {
  for (BITMAP*& bitmap : bitmaps) {
    if (bitmap) destroy_bitmap(bitmap);
    bitmap = nullptr;
  }
}

// The pages exist and are cleared: their 4:3 areas when they are not 4:3.
static void MakePictures() {
  int x, y, width, height;
  PictureArea(PageLayout.Width, PageLayout.Height, x, y, width, height);
  PageLayout.PictureX = PageLayout.PictureY = 0;
  if (width == PageLayout.Width && height == PageLayout.Height) return;
  if (PageLayout.WholeWhenWider && height == PageLayout.Height) return;  // wider: the view widens to fill it
  PageLayout.PictureX = x;
  PageLayout.PictureY = y;
  BITMAP* const pages[2] = {Pages[0], Pages[1] ? Pages[1] : PageLayout.Sent};
  for (int i = 0; i < 2; i++)
    if (pages[i]) PageLayout.Pictures[i] = create_sub_bitmap(pages[i], x, y, width, height);
  if (!PageLayout.Pictures[0] || (pages[1] && !PageLayout.Pictures[1])) {
    DestroyAll(PageLayout.Pictures);  // the whole page, stretched: better than no picture
    PageLayout.PictureX = PageLayout.PictureY = 0;
  }
}

bool OpenPages(int width, int height, bool fullScreen) {
  ClosePages();
  int card = fullScreen ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
  int result = Video.SetMode(card, width, height);
  PageLayout.Width = Video.ModeWidth();
  PageLayout.Height = Video.ModeHeight();
  PageLayout.CopiedAll = true;  // a new mode starts with a whole-page copy
  if (result != 0) return false;

  Pages[0] = Video.CreatePage(PageLayout.Width, PageLayout.Height);
  Pages[1] = Video.CreatePage(PageLayout.Width, PageLayout.Height);
  if (!Pages[0] || !Pages[1]) {
    DestroyAll(Pages);
    Pages[0] = create_bitmap(PageLayout.Width, PageLayout.Height);
    if (!Pages[0]) return false;
    PageLayout.Sent = create_bitmap(PageLayout.Width, PageLayout.Height);  // without it, one page does
  }
  for (BITMAP* page : {Pages[0], Pages[1], PageLayout.Sent})
    if (page) clear_bitmap(page);
  MakePictures();
  return true;
}

void ClosePages() {
  DestroyAll(PageLayout.Pictures);
  DestroyAll(Pages);
  if (PageLayout.Sent) destroy_bitmap(PageLayout.Sent);
  PageLayout.Sent = nullptr;
}

void SetWholeWhenWider(bool whole) {
  if (PageLayout.WholeWhenWider == whole) return;
  PageLayout.WholeWhenWider = whole;
  if (!Pages[0]) return;
  DestroyAll(PageLayout.Pictures);
  BITMAP* const pages[3] = {Pages[0], Pages[1], PageLayout.Sent};
  for (BITMAP* page : pages)
    if (page) clear_bitmap(page);  // the bars, where the scene may have been
  MakePictures();
  PageLayout.CopiedAll = true;
}

BITMAP* BackPicture() { return PageLayout.Pictures[0] ? PageLayout.Pictures[0] : Pages[0]; }

// Copies the finished page to the screen: the tiles that are lit now or were
// lit in the last copy. The rest is black on both already, so the screen
// ends exactly as a whole-page copy would leave it, for a fraction of the
// colour conversion on the way to the window. Straight into the window's
// image, before (the page copied last, when drawing alternates between two)
// says which pixels the image holds already.
static void CopyToScreen(BITMAP* page, BITMAP* before, const TileGrid& drawn) {
  PageState& l = PageLayout;
  const bool straight = HoldWindowImage(l.Width, l.Height);
  if (l.CopiedAll) before = nullptr;
  const bool sameGrid = l.Copied.Columns == drawn.Columns && l.Copied.Rows == drawn.Rows;
  if (l.CopiedAll || drawn.All || !sameGrid || l.Copied.All || (straight && WindowImageRecoloured())) {
    if (straight) {
      ConvertToWindow(page, before, 0, 0, l.Width, l.Height);
      PutOnWindow(0, 0, l.Width, l.Height);
    } else {
      blit(page, screen, 0, 0, 0, 0, l.Width, l.Height);
    }
  } else {
    // Along each row of tiles, the stretches of tiles to send, one going on
    // over a gap of a few dark tiles: a copy of its own costs the library,
    // or the X server, about as much as a few tiles' colour conversion. The
    // gap is black on both pages and in the window already, as is what the
    // last copy left dark, so one run is converted against the page copied
    // last throughout. Straight into the window's image, each run is
    // converted row of pixels by row of pixels, so that memory is read and
    // written in long strokes: at big sizes a stroke's first touch of
    // memory costs more than the pixels along it.
    const int mergedGap = 4;
    std::vector<int>& spans = l.Spans;
    for (int r = 0; r < drawn.Rows; r++) {
      TileRowSpans(drawn, &l.Copied, r, spans);
      if (spans.empty()) continue;
      const int y = l.PictureY + r * TileHeight;
      for (size_t i = 0; i < spans.size();) {
        size_t last = i + 1;  // the end of the run's last stretch
        while (last + 2 < spans.size() && spans[last + 2] - spans[last] <= mergedGap) last += 3;
        const int x = l.PictureX + spans[i] * TileWidth, width = (spans[last] - spans[i]) * TileWidth;
        if (straight) {
          for (int row = y; row < y + TileHeight; row++) ConvertToWindow(page, before, x, row, width, 1);
          PutOnWindow(x, y, width, TileHeight);
        } else {
          blit(page, screen, x, y, x, y, width, TileHeight);  // the library clips to the page
        }
        i = last + 2;
      }
    }
  }
  if (straight) ReleaseWindowImage();
  l.Copied = drawn;
  l.CopiedAll = false;
}

bool ShowBackPage(const TileGrid& drawn) {
  if (Pages[1]) {
    Video.ShowPage(Pages[0]);
    std::swap(Pages[0], Pages[1]);
    std::swap(PageLayout.Pictures[0], PageLayout.Pictures[1]);
    return true;
  }
  if (!Pages[0]) return false;
  CopyToScreen(Pages[0], PageLayout.Sent, drawn);
  if (!PageLayout.Sent) return false;
  std::swap(Pages[0], PageLayout.Sent);
  std::swap(PageLayout.Pictures[0], PageLayout.Pictures[1]);
  return true;
}
