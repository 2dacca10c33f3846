// What the player chose for the display: the two flags kept in "state.dat",
// and the window's size and the desktop full screen kept in "quarvex.cfg".
// Only program/display.cpp changes them while the game runs.
#pragma once

// What the player asked for beyond the flags, kept in "quarvex.cfg". Only
// their keys (F3, F11, Enter leaving the desktop full screen) change the
// display's part; a desktop too small for the chosen window, or one that
// refuses full screen, changes only the mode actually set. The game's part
// is what the title's A chose, and how far its hint at the practice range
// has come; while the game runs both live in the screens' Teaching.
struct Settings {
  bool DesktopFullScreen;
  int WindowStep;    // 0 .. WindowSteps - 1
  bool Assists;
  int PracticeHint;  // 0 .. 2, as Teaching.Hint
  // The options screen's, as Choices; usual unless said.
  int Volume = 10;  // 0 .. 10
  bool InvertPitch = false;
  bool Rumble = true;
  bool Widescreen = true;  // a screen wider than 4:3 filled by the scene
  // A window the window manager resized or maximised: its size, taken again
  // at the next start where the desktop holds it; 0 x 0 for F3's steps.
  int WindowWidth = 0, WindowHeight = 0;
};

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

constexpr int WindowSteps = 7;  // 640 x 480 up to 2560 x 1920, as far as the desktop allows
