// Two arrangements of pages: page flipping with two video bitmaps when the
// driver can make them, otherwise a memory back page copied to the screen
// each frame. Which one a mode gets is decided only by that.
#include "program/display.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "program/pause.h"
#include "program/screenshot.h"
#include "platform/video.h"
#include "render/colour.h"
#include "render/rasteriser.h"

BITMAP* Pages[2];
BITMAP* CurrentScreen;
int ScreenWidth;
int ScreenHeight;
int PageWidth;
int PageHeight;
int LineWeight = 1;
bool FullScreen;
bool HighResolution;
bool DesktopFullScreen;
int WindowStep;

// The picture areas of the two pages when the mode is not 4:3: sub-bitmaps
// drawn into in place of the pages, whose bars stay black from the clear
// at SetupScreen. Null when the pages are all picture.
static BITMAP* Pictures[2];

static int LibraryDesktopSize(int* width, int* height) { return get_desktop_resolution(width, height); }
int (*DesktopSizeCall)(int* width, int* height) = LibraryDesktopSize;

// Copy mode: which columns of each row were lit in the frame last copied
// (left > right for a black row); the whole screen until a first copy.
static int CopiedLeft[MaxScreenRows];
static int CopiedRight[MaxScreenRows];
static bool CopiedAll;

static void SetPictureSize(int width, int height) {
  ScreenWidth = width;
  ScreenHeight = height;
  LineWeight = height / 480 > 1 ? height / 480 : 1;  // as bold as at 480 rows
  FitLinesToPicture();
}

static void FollowMode() {
  PageWidth = Video.ModeWidth();
  PageHeight = Video.ModeHeight();
  SetPictureSize(PageWidth, PageHeight);
}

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

static void DestroyPictures() {
  for (BITMAP*& picture : Pictures) {
    if (picture) destroy_bitmap(picture);
    picture = nullptr;
  }
}

// The pages exist and are cleared: draw into their 4:3 areas when the page
// is not 4:3 itself.
static void MakePictures() {
  int x, y, width, height;
  PictureArea(PageWidth, PageHeight, x, y, width, height);
  CurrentScreen = Pages[0];
  if (width == PageWidth && height == PageHeight) return;
  for (int i = 0; i < 2; i++)
    if (Pages[i]) Pictures[i] = create_sub_bitmap(Pages[i], x, y, width, height);
  if (!Pictures[0] || (Pages[1] && !Pictures[1])) {
    DestroyPictures();
    return;  // the whole page, stretched: better than no picture
  }
  SetPictureSize(width, height);
  CurrentScreen = Pictures[0];
}

bool SetupScreen(int width, int height, bool fullScreen) {
  ShutdownScreen();
  CopiedAll = true;  // a new mode starts with a whole-page copy
  int card = fullScreen ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
  int result = Video.SetMode(card, width, height);
  FollowMode();
  if (result != 0) return false;

  Pages[0] = Video.CreatePage(PageWidth, PageHeight);
  Pages[1] = Video.CreatePage(PageWidth, PageHeight);
  if (Pages[0] && Pages[1]) {
    clear_bitmap(Pages[0]);
    clear_bitmap(Pages[1]);
    MakePictures();
    return true;
  }
  for (int i = 0; i < 2; i++) {
    if (Pages[i]) destroy_bitmap(Pages[i]);
    Pages[i] = nullptr;
  }
  Pages[0] = create_bitmap(PageWidth, PageHeight);
  if (!Pages[0]) return false;
  clear_bitmap(Pages[0]);
  MakePictures();
  return true;
}

void ShutdownScreen() {
  DestroyPictures();
  for (int i = 0; i < 2; i++) {
    if (Pages[i]) destroy_bitmap(Pages[i]);
    Pages[i] = nullptr;
  }
}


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
  const int width = PageWidth, height = PageHeight;
  if (height > MaxScreenRows) {  // not a mode the game sets: copy it all
    blit(page, screen, 0, 0, 0, 0, width, height);
    return;
  }
  if (CopiedAll) {  // the first copy in a mode: all of it
    blit(page, screen, 0, 0, 0, 0, width, height);
    for (int y = 0; y < height; y++) LitSpan(page->line[y], width, CopiedLeft[y], CopiedRight[y]);
    CopiedAll = false;
    return;
  }
  int bandTop = -1, bandLeft = 0, bandRight = 0;
  for (int y = 0; y <= height; y++) {
    int left = width, right = -1;
    if (y < height) {
      int litLeft, litRight;
      LitSpan(page->line[y], width, litLeft, litRight);
      left = litLeft < CopiedLeft[y] ? litLeft : CopiedLeft[y];
      right = litRight > CopiedRight[y] ? litRight : CopiedRight[y];
      CopiedLeft[y] = litLeft;
      CopiedRight[y] = litRight;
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

void SwapBuffer() {
  if (Pages[1]) {
    Video.ShowPage(Pages[0]);
    BITMAP* shown = Pages[0];
    Pages[0] = Pages[1];
    Pages[1] = shown;
    BITMAP* shownPicture = Pictures[0];
    Pictures[0] = Pictures[1];
    Pictures[1] = shownPicture;
    CurrentScreen = Pictures[0] ? Pictures[0] : Pages[0];
  } else if (Pages[0]) {
    CopyToScreen(Pages[0]);
  }
}

void LockScreen() { acquire_bitmap(CurrentScreen); }
void ReleaseScreen() { release_bitmap(CurrentScreen); }
void ClearScreen() { clear_bitmap(CurrentScreen); }

// Window step s is 640 x 480 times 1 + s / 2.
static int WindowWidth(int step) { return 640 * (2 + step) / 2; }
static int WindowHeight(int step) { return 480 * (2 + step) / 2; }

int WindowStepsThatFit() {
  int width = 0, height = 0;
  if (DesktopSizeCall(&width, &height) != 0) return 1;
  int steps = 1;
  // Room left for a panel and the window's title bar.
  while (steps < WindowSteps && WindowWidth(steps) <= width && WindowHeight(steps) + 64 <= height) steps++;
  return steps;
}

bool SetModeFromFlags() {
  if (DesktopFullScreen) {
    int width = 0, height = 0;
    if (DesktopSizeCall(&width, &height) == 0 && SetupScreen(width, height, true)) return true;
    DesktopFullScreen = false;  // not to be had here: the flags' own mode
  }
  if (!FullScreen && WindowStep > 0) {
    const int fit = WindowStepsThatFit();
    int step = WindowStep < fit ? WindowStep : fit - 1;
    if (step > 0 && SetupScreen(WindowWidth(step), WindowHeight(step), false)) {
      WindowStep = step;
      return true;
    }
    WindowStep = 0;
  }
  bool ok = (FullScreen && HighResolution) ? SetupScreen(1024, 768, true)
                                           : SetupScreen(640, 480, FullScreen);
  if (ok) return true;
  // The high-resolution flag survives the fallback, so the next switch to
  // full screen tries 1024 x 768 again.
  FullScreen = false;
  return SetupScreen(640, 480, false);
}

bool NoModeReported;

void ReportNoMode() {
  NoModeReported = true;
  allegro_message("Unable to set base %dx%d resolution - %s\n", 640, 480, allegro_error);
}

// A mode change after a display key: the mode, the report when there is
// none, and the palette again in every case.
static bool ChangeMode() {
  bool ok = SetModeFromFlags();
  if (!ok) ReportNoMode();
  DisplayModeChanged();  // its window's focus changes are not the player's
  Video.ApplyPalette(GamePalette);
  return ok;
}

bool HandleDisplayKeys(bool f2Pressed, bool enterPressed) {
  bool f2Acted = false;
  if (f2Pressed && FullScreen) {
    HighResolution = !HighResolution;
    f2Acted = true;
  }
  if (!f2Acted && !enterPressed) return true;
  if (!f2Acted) {
    if (DesktopFullScreen)
      DesktopFullScreen = false;  // Enter leaves the desktop full screen for the window
    else
      FullScreen = !FullScreen;
  }
  return ChangeMode();
}

bool HandleSizeKeys(bool f3Pressed, bool f11Pressed) {
  if (f11Pressed) {
    DesktopFullScreen = !DesktopFullScreen;
    if (DesktopFullScreen) FullScreen = false;  // leaving it later gives the window
    return ChangeMode();
  }
  if (f3Pressed && !FullScreen && !DesktopFullScreen) {
    int steps = WindowStepsThatFit();
    if (steps < 2) return true;
    WindowStep = (WindowStep + 1) % steps;
    return ChangeMode();
  }
  return true;
}

void UseMemoryScreen(BITMAP* page) {
  CurrentScreen = page;
  PageWidth = page ? page->w : 0;
  PageHeight = page ? page->h : 0;
  SetPictureSize(PageWidth, PageHeight);
}
