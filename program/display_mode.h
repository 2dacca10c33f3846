// What the player chose for the display: the two flags kept in "state.dat",
// and the window's size and the desktop full screen kept in "quarvex.cfg".
// Only program/display.cpp changes them while the game runs.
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
  int ResizeWidth, ResizeHeight;   // the size the window manager gave last
  int ResizeHeld;                  // for how many iterations it has held
};
extern DisplayFollowingState Following;

