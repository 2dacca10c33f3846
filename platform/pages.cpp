#include "platform/pages.h"

#include <allegro.h>

#include "platform/video.h"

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
  PageLayout.PictureX = x;
  PageLayout.PictureY = y;
  for (int i = 0; i < 2; i++)
    if (Pages[i]) PageLayout.Pictures[i] = create_sub_bitmap(Pages[i], x, y, width, height);
  if (!PageLayout.Pictures[0] || (Pages[1] && !PageLayout.Pictures[1])) {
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
  }
  for (BITMAP* page : Pages)
    if (page) clear_bitmap(page);
  MakePictures();
  return true;
}

void ClosePages() {
  DestroyAll(PageLayout.Pictures);
  DestroyAll(Pages);
}

BITMAP* BackPicture() { return PageLayout.Pictures[0] ? PageLayout.Pictures[0] : Pages[0]; }

// Copies the finished page to the screen: the tiles that are lit now or were
// lit in the last copy. The rest is black on both already, so the screen
// ends exactly as a whole-page copy would leave it, for a fraction of the
// colour conversion the library does on the way to the window.
static void CopyToScreen(BITMAP* page, const TileGrid& drawn) {
  PageState& l = PageLayout;
  const bool sameGrid = l.Copied.Columns == drawn.Columns && l.Copied.Rows == drawn.Rows;
  if (l.CopiedAll || drawn.All || !sameGrid || l.Copied.All) {
    blit(page, screen, 0, 0, 0, 0, l.Width, l.Height);
  } else {
    // Along each row of tiles, the runs of tiles to send, a run going on
    // over a gap of a few dark tiles: a copy of its own costs the library
    // about as much as a few tiles' colour conversion.
    const int mergedGap = 4;
    for (int r = 0; r < drawn.Rows; r++) {
      for (int c = 0; c < drawn.Columns;) {
        if (!TileLit(drawn, c, r) && !TileLit(l.Copied, c, r)) {
          c++;
          continue;
        }
        int end = c + 1, dark = 0;  // one past the run's last tile to send
        for (int next = end; next < drawn.Columns && dark <= mergedGap; next++) {
          if (TileLit(drawn, next, r) || TileLit(l.Copied, next, r)) {
            end = next + 1;
            dark = 0;
          } else {
            dark++;
          }
        }
        int x = l.PictureX + c * TileWidth, y = l.PictureY + r * TileHeight;
        blit(page, screen, x, y, x, y, (end - c) * TileWidth, TileHeight);  // the library clips to the page
        c = end;
      }
    }
  }
  l.Copied = drawn;
  l.CopiedAll = false;
}

void ShowBackPage(const TileGrid& drawn) {
  if (Pages[1]) {
    Video.ShowPage(Pages[0]);
    BITMAP* shown = Pages[0];
    Pages[0] = Pages[1];
    Pages[1] = shown;
    BITMAP* shownPicture = PageLayout.Pictures[0];
    PageLayout.Pictures[0] = PageLayout.Pictures[1];
    PageLayout.Pictures[1] = shownPicture;
  } else if (Pages[0]) {
    CopyToScreen(Pages[0], drawn);
  }
}
