// The display: the mode the game runs in (a window of some size, the
// library's full screen, or the desktop's full screen), as the player
// chooses it with its keys, the options' display row and the window manager.
// "Display" means this everywhere in the game; the pages the mode has are
// platform/pages.h, and what is drawn into is render/target.h.
//
// The two flags are kept in "state.dat", the window's size and the desktop
// full screen in "quarvex.cfg"; only program/display.cpp changes them while
// the game runs.
#pragma once
#include "saves/settings.h"

struct DisplayModeState {
  bool FullScreen;         // the flags, kept for the whole run and saved in "state.dat"
  bool HighResolution;     // 1024 x 768 when also full screen; no effect in a window
  bool DesktopFullScreen;  // F11: full screen at the desktop's own size, no mode switch (as set)
  int WindowStep;          // F3: the window is 640 x 480 times 1, 1.5, 2, 2.5 ... (as set)
  int FreeWidth, FreeHeight;  // a window the window manager resized or maximised; 0 for a step's size
  Settings Chosen;         // what the player asked for, which the two above follow where they can
  bool NoModeReported;     // the run failed: it ends with a non-zero status
};
extern DisplayModeState DisplayMode;

// What the display keeps beyond the player's choices, on the main thread.
struct DisplayFollowingState {
  bool InWindowManagerFullScreen;  // asked for, and not yet asked to end
  bool InWindow;                   // the mode set is a window
  bool InDesktopFullScreen;        // the mode set fills a monitor (F11)
  bool FullScreenGranted;          // the window manager's full screen was seen on the window
  int GrantWaited;                 // iterations it has been looked for
  bool WindowManagerRefused;       // it never came: the library's own full screen from now on
  int ResizeWidth, ResizeHeight;   // the size the window manager gave last
  int ResizeHeld;                  // for how many iterations it has held
};
extern DisplayFollowingState Following;


// The mode and its pages, and drawing pointed at the new back page's
// picture: true when there is somewhere to draw.
bool SetupScreen(int width, int height, bool fullScreen);
void ShutdownScreen();  // destroys the pages; the mode stays, drawing goes nowhere
void SwapBuffer();      // shows the page just drawn; drawing moves to the next
// Widescreen on: a page wider than 4:3 (the desktop's full screen) is drawn
// whole, the view widened; off: its 4:3 area between black bars. The pages
// there are already are redone, with no mode change.
void SetWidescreen(bool on);

// The mode the flags ask for, falling back to a 640 x 480 window (which
// clears FullScreen). False when even that fails; the caller reports it.
bool SetModeFromFlags();
void ReportNoMode();  // "Unable to set base 640x480 resolution - ..."

// The display keys of one iteration, given which were newly pressed.
// Returns false when no mode at all could be set (the program must quit).
// Enter in the desktop full screen goes back to the window.
bool HandleDisplayKeys(bool f2Pressed, bool enterPressed);
// F11 toggles the desktop full screen; F3, in a window, the next window size.
// Same result as HandleDisplayKeys.
bool HandleSizeKeys(bool f3Pressed, bool f11Pressed);
// The options screen's display row: what is set now (after every mode
// change, and once at start-up), and the mode it asked for, set. Same
// result as HandleDisplayKeys.
void ShowDisplayInChoices();
bool TakeDisplayChoice();
// A window the window manager resized or maximised gets a mode of its new
// size, once the size has settled; the picture follows, as on any page.
// Same result as HandleDisplayKeys.
bool FollowWindowResize();
// The window manager's full screen, once asked for, is looked for on the
// window for two seconds (a busy machine can be slow to grant it); a window
// manager that says it offers full screen and then does not grant it (the
// window left framed, partly off the screen) gets the library's own full
// screen on that monitor instead, for the rest of the run. Same result as
// HandleDisplayKeys.
bool FollowFullScreenGrant();
constexpr int FullScreenGrantIterations = 100;  // about two seconds of the main loop
constexpr int MinWindowWidth = 320, MinWindowHeight = 240;  // as the size hints ask
// The window sizes that fit this desktop with room for a panel: 1 to WindowSteps.
int WindowStepsThatFit();
