// Two arrangements of pages: page flipping with two video bitmaps when the
// driver can make them, otherwise a memory back page copied to the screen
// each frame. Which one a mode gets is decided only by that.
#include "app/display.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "render/colour.h"

BITMAP* Pages[2];
BITMAP* CurrentScreen;
int ScreenWidth;
int ScreenHeight;
bool FullScreen;
bool HighResolution;

static void FollowMode() {
  ScreenWidth = SCREEN_W;
  ScreenHeight = SCREEN_H;
}

bool SetupScreen(int width, int height, bool fullScreen) {
  ShutdownScreen();
  int card = fullScreen ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
  int result = set_gfx_mode(card, width, height, 0, 0);
  FollowMode();
  if (result != 0) return false;

  Pages[0] = create_video_bitmap(SCREEN_W, SCREEN_H);
  Pages[1] = create_video_bitmap(SCREEN_W, SCREEN_H);
  if (Pages[0] && Pages[1]) {
    clear_bitmap(Pages[0]);
    clear_bitmap(Pages[1]);
    CurrentScreen = Pages[0];
    return true;
  }
  for (int i = 0; i < 2; i++) {
    if (Pages[i]) destroy_bitmap(Pages[i]);
    Pages[i] = nullptr;
  }
  Pages[0] = create_bitmap(SCREEN_W, SCREEN_H);
  if (!Pages[0]) return false;
  clear_bitmap(Pages[0]);
  CurrentScreen = Pages[0];
  return true;
}

void ShutdownScreen() {
  for (int i = 0; i < 2; i++) {
    if (Pages[i]) destroy_bitmap(Pages[i]);
    Pages[i] = nullptr;
  }
}

void SwapBuffer() {
  if (Pages[1]) {
    show_video_bitmap(Pages[0]);
    BITMAP* shown = Pages[0];
    Pages[0] = Pages[1];
    Pages[1] = shown;
    CurrentScreen = Pages[0];
  } else if (Pages[0]) {
    blit(Pages[0], screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  }
}

void LockScreen() { acquire_bitmap(CurrentScreen); }
void ReleaseScreen() { release_bitmap(CurrentScreen); }
void ClearScreen() { clear_bitmap(CurrentScreen); }

bool SetModeFromFlags() {
  bool ok = (FullScreen && HighResolution) ? SetupScreen(1024, 768, true)
                                           : SetupScreen(640, 480, FullScreen);
  if (ok) return true;
  // The high-resolution flag survives the fallback, so the next switch to
  // full screen tries 1024 x 768 again.
  FullScreen = false;
  return SetupScreen(640, 480, false);
}

void ReportNoMode() {
  allegro_message("Unable to set base %dx%d resolution - %s\n", 640, 480, allegro_error);
}

bool HandleDisplayKeys(bool f2Pressed, bool enterPressed) {
  bool f2Acted = false;
  if (f2Pressed && FullScreen) {
    HighResolution = !HighResolution;
    f2Acted = true;
  }
  if (!f2Acted && !enterPressed) return true;
  if (!f2Acted) FullScreen = !FullScreen;
  bool ok = SetModeFromFlags();
  if (!ok) ReportNoMode();
  set_palette(GamePalette);
  return ok;
}

void ScreenshotPath(const char* exePath, char* out, int size) {
  char name[16];
  for (int i = 0;; i++) {
    snprintf(name, sizeof name, "shot%04d.bmp", i);
    snprintf(out, size, "%s", exePath);
    replace_filename(out, exePath, name, size);
    if (i == 9999 || !exists(out)) return;  // 9999 is overwritten when all exist
  }
}

void SaveScreenshot() {
  BITMAP* copy = create_bitmap(SCREEN_W, SCREEN_H);
  if (!copy) return;
  blit(CurrentScreen, copy, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  char exe[512];
  get_executable_name(exe, sizeof exe);
  char path[512];
  ScreenshotPath(exe, path, sizeof path);
  save_bmp(path, copy, GamePalette);  // a failed save is not reported; the game goes on
  destroy_bitmap(copy);
}

void UseMemoryScreen(BITMAP* page) {
  CurrentScreen = page;
  ScreenWidth = page ? page->w : 0;
  ScreenHeight = page ? page->h : 0;
}
