// Each mode change goes through SetModeFromFlags, so the flags always say
// which mode is set; the pages follow the mode, and drawing follows the pages.
#include "program/display.h"

#include <allegro.h>

#include <cstdio>

#include "platform/pages.h"
#include "platform/video.h"
#include "platform/window_identity.h"
#include "platform/x_server.h"
#include "program/pause.h"
#include "render/colour.h"
#include "render/target.h"
#include "screens/options_choices.h"

DisplayModeState DisplayMode;

bool SetupScreen(int width, int height, bool fullScreen) {
  bool ok = OpenPages(width, height, fullScreen);
  SetRenderTarget(BackPicture());
  return ok;
}

void ShutdownScreen() {
  ClosePages();
  SetRenderTarget(nullptr);
}

void SetWidescreen(bool on) {
  if (PageLayout.WholeWhenWider == on) return;
  SetWholeWhenWider(on);
  if (BackPicture()) SetRenderTarget(BackPicture());
}

void SwapBuffer() {
  // Flipped, or copied from one of two memory pages: the page just shown is
  // the front one now. A single copied page, or a memory page of the tests'
  // and tools' own, stays where drawing goes.
  if (ShowBackPage(*Picture.Tiles)) FlipRenderTarget(BackPicture());
}

// Window step s is 640 x 480 times 1 + s / 2.
static int WindowWidth(int step) { return 640 * (2 + step) / 2; }
static int WindowHeight(int step) { return 480 * (2 + step) / 2; }

int WindowStepsThatFit() {
  int width = 0, height = 0;
  if (Video.DesktopSize(&width, &height) != 0) return 1;
  int steps = 1;
  // Room left for a panel and the window's title bar.
  while (steps < WindowSteps && WindowWidth(steps) <= width && WindowHeight(steps) + 64 <= height) steps++;
  return steps;
}

// The monitor the window is on, or the whole desktop where the server does
// not list its monitors.
static bool FullScreenArea(ScreenArea& area) {
  if (XServer.MonitorOfWindow(&area)) return true;
  area = {0, 0, 0, 0};
  return Video.DesktopSize(&area.Width, &area.Height) == 0;
}

// A window mode: its size hints freed again for the window manager, and
// maximised or not as asked. A window kept maximised reopens so, not only
// at that size (its bottom would be behind a panel); a step's size (F3)
// ends the maximising, which would otherwise hold the window at its size.
static bool SetupWindow(int width, int height, bool maximised = false) {
  if (!SetupScreen(width, height, false)) return false;
  XServer.LetWindowResize(MinWindowWidth, MinWindowHeight);
  XServer.MaximiseWindow(maximised);
  return true;
}

DisplayFollowingState Following;

// F3's steps again, and they are what is kept, rather than a size the
// window manager gave.
static void BackToSteps() {
  DisplayMode.FreeWidth = DisplayMode.FreeHeight = DisplayMode.Chosen.WindowWidth = DisplayMode.Chosen.WindowHeight = 0;
  DisplayMode.Chosen.WindowMaximised = false;
}

static bool SetModeNow();

bool SetModeFromFlags() {
  // F11 from a window, and back: the window returns to where it was just
  // before, on the monitor the player had put it on.
  const bool wasDesktopFullScreen = Following.InDesktopFullScreen;
  if (Following.InWindow && DisplayMode.DesktopFullScreen) XServer.RememberWindowPlace();
  const bool ok = SetModeNow();
  Following.InDesktopFullScreen = ok && DisplayMode.DesktopFullScreen;
  Following.InWindow = ok && !DisplayMode.FullScreen && !DisplayMode.DesktopFullScreen;
  if (wasDesktopFullScreen && Following.InWindow) XServer.PutWindowBack();
  return ok;
}

static bool SetModeNow() {
  if (DisplayMode.DesktopFullScreen) {
    ScreenArea area;
    if (FullScreenArea(area)) {
      // A window manager's own full screen where there is one: a managed
      // window the monitor's size, asked to fill it. Otherwise the library's
      // full screen, which takes the keyboard and the pointer, moved over
      // that monitor alone.
      if (!Following.WindowManagerRefused && XServer.WindowManagerFullScreen() &&
          SetupScreen(area.Width, area.Height, false)) {
        XServer.AskForFullScreenOn(area);
        Following.InWindowManagerFullScreen = true;
        Following.FullScreenGranted = false;
        Following.GrantWaited = 0;
        return true;
      }
      if (XServer.FullScreenKeepsTheMode(area.Width, area.Height)) {
        if (SetupScreen(area.Width, area.Height, true)) {
          XServer.CoverMonitor(area);
          return true;
        }
      } else if (SetupScreen(area.Width, area.Height, false)) {
        // The library's full screen would switch a monitor's mode: a window
        // the monitor's size over it instead.
        XServer.PlaceWindowAt(area);
        return true;
      }
    }
    DisplayMode.DesktopFullScreen = false;  // not to be had here: the flags' own mode
  }
  if (Following.InWindowManagerFullScreen) {
    XServer.LeaveWindowManagerFullScreen();  // or it keeps the window the monitor's size
    Following.InWindowManagerFullScreen = false;
  }
  if (!DisplayMode.FullScreen && DisplayMode.FreeWidth > 0) {
    // A size kept from a bigger desktop gives way to the steps that fit.
    int width = 0, height = 0;
    const bool fits = Video.DesktopSize(&width, &height) != 0 ||
                      (DisplayMode.FreeWidth <= width && DisplayMode.FreeHeight <= height);
    if (fits && SetupWindow(DisplayMode.FreeWidth, DisplayMode.FreeHeight, DisplayMode.Chosen.WindowMaximised))
      return true;
    DisplayMode.FreeWidth = DisplayMode.FreeHeight = 0;
  }
  if (!DisplayMode.FullScreen && DisplayMode.WindowStep > 0) {
    const int fit = WindowStepsThatFit();
    int step = DisplayMode.WindowStep < fit ? DisplayMode.WindowStep : fit - 1;
    if (step > 0 && SetupWindow(WindowWidth(step), WindowHeight(step))) {
      DisplayMode.WindowStep = step;
      return true;
    }
    DisplayMode.WindowStep = 0;
  }
  bool ok = DisplayMode.FullScreen ? SetupScreen(DisplayMode.HighResolution ? 1024 : 640,
                                                DisplayMode.HighResolution ? 768 : 480, true)
                                    : SetupWindow(640, 480);
  if (ok) return true;
  // The high-resolution flag survives the fallback, so the next switch to
  // full screen tries 1024 x 768 again.
  DisplayMode.FullScreen = false;
  return SetupWindow(640, 480);
}

void ReportNoMode() {
  DisplayMode.NoModeReported = true;
  allegro_message("Unable to set base %dx%d resolution - %s\n", 640, 480, allegro_error);
}

void ShowDisplayInChoices() {
  const int steps = WindowStepsThatFit();
  DisplayChoice.Count = Video.ModeWidth() > 0 ? steps + 1 : 0;
  DisplayChoice.Shown = (DisplayMode.FullScreen || DisplayMode.DesktopFullScreen) ? steps
                        : DisplayMode.WindowStep < steps                          ? DisplayMode.WindowStep
                                                                                  : steps - 1;
  DisplayChoice.WindowWidth = Video.ModeWidth();
  DisplayChoice.WindowHeight = Video.ModeHeight();
}

// A mode change after a display key: the mode, the report when there is
// none, and the palette again in every case.
static bool ChangeMode() {
  bool ok = SetModeFromFlags();
  ShowDisplayInChoices();
  if (!ok) ReportNoMode();
  DescribeWindow();
  DisplayModeChanged();  // its window's focus changes are not the player's
  Video.ApplyPalette(GamePalette);
  return ok;
}

bool HandleDisplayKeys(bool f2Pressed, bool enterPressed) {
  bool f2Acted = false;
  if (f2Pressed && DisplayMode.FullScreen) {
    DisplayMode.HighResolution = !DisplayMode.HighResolution;
    f2Acted = true;
  }
  if (!f2Acted && !enterPressed) return true;
  if (!f2Acted) {
    if (DisplayMode.DesktopFullScreen)
      DisplayMode.DesktopFullScreen = DisplayMode.Chosen.DesktopFullScreen = false;  // back to the window
    else
      DisplayMode.FullScreen = !DisplayMode.FullScreen;
  }
  return ChangeMode();
}

bool HandleSizeKeys(bool f3Pressed, bool f11Pressed) {
  if (f11Pressed) {
    DisplayMode.DesktopFullScreen = DisplayMode.Chosen.DesktopFullScreen = !DisplayMode.DesktopFullScreen;
    if (DisplayMode.DesktopFullScreen) DisplayMode.FullScreen = false;  // leaving it later gives the window
    return ChangeMode();
  }
  if (f3Pressed && !DisplayMode.FullScreen && !DisplayMode.DesktopFullScreen) {
    int steps = WindowStepsThatFit();
    if (steps < 2) return true;
    DisplayMode.WindowStep = DisplayMode.Chosen.WindowStep = (DisplayMode.WindowStep + 1) % steps;
    BackToSteps();
    return ChangeMode();
  }
  return true;
}

bool TakeDisplayChoice() {
  const int asked = DisplayChoice.Asked;
  DisplayChoice.Asked = -1;
  if (asked < 0 || asked >= DisplayChoice.Count || asked == DisplayChoice.Shown) return true;
  const bool fullScreen = asked == DisplayChoice.Count - 1;
  DisplayMode.DesktopFullScreen = DisplayMode.Chosen.DesktopFullScreen = fullScreen;
  DisplayMode.FullScreen = false;  // a window, or the desktop's full screen: never the flags' mode switch
  if (!fullScreen) {
    DisplayMode.WindowStep = DisplayMode.Chosen.WindowStep = asked;
    BackToSteps();
  }
  Choices.Changed = true;  // saved at once, as the options screen's other rows
  return ChangeMode();
}

bool FollowFullScreenGrant() {
  if (!Following.InWindowManagerFullScreen || Following.FullScreenGranted) return true;
  if (XServer.FullScreenGranted()) {
    Following.FullScreenGranted = true;
    return true;
  }
  if (++Following.GrantWaited < FullScreenGrantIterations) return true;
  fprintf(stderr, "quarvex: the window manager did not show the window full screen; the game fills the monitor "
                  "itself\n");
  Following.WindowManagerRefused = true;
  XServer.LeaveWindowManagerFullScreen();
  Following.InWindowManagerFullScreen = false;
  return ChangeMode();
}

// A size the window manager gave is taken once it has held for a few
// iterations, so a resize dragged across the screen sets one mode, not one
// per step of the drag.
static constexpr int ResizeSettleIterations = 6;

bool FollowWindowResize() {
  int width = 0, height = 0;
  bool maximised = false;
  if (DisplayMode.FullScreen || DisplayMode.DesktopFullScreen ||
      !XServer.WindowResized(Video.ModeWidth(), Video.ModeHeight(), &width, &height, &maximised)) {
    Following.ResizeHeld = 0;
    return true;
  }
  if (width != Following.ResizeWidth || height != Following.ResizeHeight) {
    Following.ResizeWidth = width;
    Following.ResizeHeight = height;
    Following.ResizeHeld = 0;
    return true;
  }
  if (++Following.ResizeHeld < ResizeSettleIterations) return true;
  Following.ResizeHeld = 0;
  const DisplayModeState before = DisplayMode;
  const int w = width < MinWindowWidth ? MinWindowWidth : width, h = height < MinWindowHeight ? MinWindowHeight : height;
  DisplayMode.FreeWidth = DisplayMode.Chosen.WindowWidth = w;
  DisplayMode.FreeHeight = DisplayMode.Chosen.WindowHeight = h;
  DisplayMode.Chosen.WindowMaximised = maximised;
  const bool ok = ChangeMode();
  if (Video.ModeWidth() != w || Video.ModeHeight() != h || DisplayMode.FullScreen) {
    // Not the size asked for (too big for any mode, say): the window fell
    // back to another, and the player's own choice is kept, not this one.
    DisplayMode.FreeWidth = before.FreeWidth;
    DisplayMode.FreeHeight = before.FreeHeight;
    DisplayMode.Chosen.WindowWidth = before.Chosen.WindowWidth;
    DisplayMode.Chosen.WindowHeight = before.Chosen.WindowHeight;
    DisplayMode.Chosen.WindowMaximised = before.Chosen.WindowMaximised;
  }
  return ok;
}
