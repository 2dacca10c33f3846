// The display: the video mode, the two pages frames are drawn into, and the
// back page CurrentScreen that the rasteriser writes. ScreenWidth and
// ScreenHeight are the one place the renderer asks for the page size; they
// follow the mode actually set (0 with no mode), and tests point them at a
// memory page with UseMemoryScreen.
#pragma once

struct BITMAP;

constexpr int MaxScreenRows = 768;  // the tallest mode the game sets

extern BITMAP* Pages[2];      // page flipping: both video pages, [0] the back page; copy mode: [1] null
extern BITMAP* CurrentScreen; // where drawing goes; equals Pages[0] after SetupScreen and SwapBuffer
extern int ScreenWidth;       // SCREEN_W of the mode set, or the memory page's width in tests
extern int ScreenHeight;
extern bool FullScreen;       // display flags, kept for the whole run and saved in "state.dat"
extern bool HighResolution;   // 1024 x 768 when also full screen; no effect in a window

bool SetupScreen(int width, int height, bool fullScreen);  // true when a mode and a page exist
void ShutdownScreen();       // destroys both pages; the mode and CurrentScreen stay
void SwapBuffer();           // shows the page just drawn
void LockScreen();           // acquire_bitmap(CurrentScreen)
void ReleaseScreen();        // release_bitmap(CurrentScreen)
void ClearScreen();          // every byte 0, black

// The mode the flags ask for, falling back to a 640 x 480 window (which
// clears FullScreen). False when even that fails; the caller reports it.
bool SetModeFromFlags();
void ReportNoMode();         // "Unable to set base 640x480 resolution - ..."
extern bool NoModeReported;  // the run failed: it ends with a non-zero status

// The display keys of one iteration, given which were newly pressed.
// Returns false when no mode at all could be set (the program must quit).
bool HandleDisplayKeys(bool f2Pressed, bool enterPressed);

// Tests: draw into a memory page without any video mode.
void UseMemoryScreen(BITMAP* page);
