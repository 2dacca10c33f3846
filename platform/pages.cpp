#include "platform/pages.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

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
  if (width == PageLayout.Width && height == PageLayout.Height) return;
  for (int i = 0; i < 2; i++)
    if (Pages[i]) PageLayout.Pictures[i] = create_sub_bitmap(Pages[i], x, y, width, height);
  if (!PageLayout.Pictures[0] || (Pages[1] && !PageLayout.Pictures[1]))
    DestroyAll(PageLayout.Pictures);  // the whole page, stretched: better than no picture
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

// Whether any of the 32 bytes at p is lit.
static inline bool AnyLit32(const unsigned char* p) {
  uint64_t w[4];
  memcpy(w, p, sizeof w);
  return (w[0] | w[1] | w[2] | w[3]) != 0;
}

// The first and last lit byte of a row, or left > right when it is black.
// Looks at 32 bytes at a time from each end: most of a frame is black.
static void LitSpan(const unsigned char* row, int width, int& left, int& right) {
  int x = 0;
  while (x + 32 <= width && !AnyLit32(row + x)) x += 32;
  while (x < width && !row[x]) x++;
  if (x == width) {
    left = width;
    right = -1;
    return;
  }
  left = x;
  int end = width;
  while (end - 32 >= left && !AnyLit32(row + end - 32)) end -= 32;
  while (!row[end - 1]) end--;
  right = end - 1;
}

// Copies the finished page to the screen. Only the bands of rows that are
// lit now or were lit in the last copy are copied, each as one rectangle:
// everything else is black on both already, so the screen ends exactly as a
// whole-page copy would leave it, for a fraction of the colour conversion
// the library does on the way to the window.
static void CopyToScreen(BITMAP* page) {
  PageState& l = PageLayout;
  const int width = l.Width, height = l.Height;
  if (height > MaxScreenRows) {  // not a mode the game sets: copy it all
    blit(page, screen, 0, 0, 0, 0, width, height);
    return;
  }
  if (l.CopiedAll) {  // the first copy in a mode: all of it
    blit(page, screen, 0, 0, 0, 0, width, height);
    for (int y = 0; y < height; y++) LitSpan(page->line[y], width, l.CopiedLeft[y], l.CopiedRight[y]);
    l.CopiedAll = false;
    return;
  }
  int bandTop = -1, bandLeft = 0, bandRight = 0;
  for (int y = 0; y <= height; y++) {
    int left = width, right = -1;
    if (y < height) {
      int litLeft, litRight;
      LitSpan(page->line[y], width, litLeft, litRight);
      left = litLeft < l.CopiedLeft[y] ? litLeft : l.CopiedLeft[y];
      right = litRight > l.CopiedRight[y] ? litRight : l.CopiedRight[y];
      l.CopiedLeft[y] = litLeft;
      l.CopiedRight[y] = litRight;
    }
    if (left <= right) {
      if (bandTop < 0) {
        bandTop = y;
        bandLeft = left;
        bandRight = right;
      } else {
        if (left < bandLeft) bandLeft = left;
        if (right > bandRight) bandRight = right;
      }
    } else if (bandTop >= 0) {
      blit(page, screen, bandLeft, bandTop, bandLeft, bandTop, bandRight - bandLeft + 1, y - bandTop);
      bandTop = -1;
    }
  }
}

void ShowBackPage() {
  if (Pages[1]) {
    Video.ShowPage(Pages[0]);
    BITMAP* shown = Pages[0];
    Pages[0] = Pages[1];
    Pages[1] = shown;
    BITMAP* shownPicture = PageLayout.Pictures[0];
    PageLayout.Pictures[0] = PageLayout.Pictures[1];
    PageLayout.Pictures[1] = shownPicture;
  } else if (Pages[0]) {
    CopyToScreen(Pages[0]);
  }
}
