// The display: the video mode, the two pages frames are drawn into, and the
// back page CurrentScreen that the rasteriser writes. ScreenWidth and
// ScreenHeight are the one place the renderer asks for the page size; they
// follow the mode actually set (0 with no mode), and tests point them at a
// memory page with UseMemoryScreen.
#pragma once

struct BITMAP;

constexpr int MaxScreenRows = 2160;  // the tallest page whose copies are cut to the lit rows

extern BITMAP* Pages[2];      // page flipping: both video pages, [0] the back page; copy mode: [1] null
extern BITMAP* CurrentScreen; // where drawing goes: Pages[0], or its picture area, after SetupScreen and SwapBuffer
extern int ScreenWidth;       // the picture's size: the mode's, or the memory page's in tests
extern int ScreenHeight;
extern int PageWidth;         // the whole page: the mode's size, which a 4:3 picture may not fill
extern int PageHeight;
extern int LineWeight;        // pixels across a line: ScreenHeight / 480, at least 1
extern bool FullScreen;       // display flags, kept for the whole run and saved in "state.dat"
extern bool HighResolution;   // 1024 x 768 when also full screen; no effect in a window

// Beyond the two flags, remembered in the settings file (program/settings.h):
extern bool DesktopFullScreen;  // F11: full screen at the desktop's own size, no mode switch
extern int WindowStep;          // F3: the window is 640 x 480 times 1, 1.5, 2, 2.5 ...
constexpr int WindowSteps = 4;  // 640 x 480 up to 1600 x 1200, as far as the desktop allows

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
// Enter in the desktop full screen goes back to the window.
bool HandleDisplayKeys(bool f2Pressed, bool enterPressed);
// F11 toggles the desktop full screen; F3, in a window, the next window size.
// Same result as HandleDisplayKeys.
bool HandleSizeKeys(bool f3Pressed, bool f11Pressed);
// The window sizes that fit this desktop with room for a panel: 1 to WindowSteps.
int WindowStepsThatFit();
// The picture area of a page: the whole page when it is 4:3, else the
// largest centred 4:3 area (bars left and right, or above and below).
void PictureArea(int pageWidth, int pageHeight, int& x, int& y, int& width, int& height);
// How the desktop's size is asked for: the library's get_desktop_resolution.
extern int (*DesktopSizeCall)(int* width, int* height);

// Tests: draw into a memory page (or a sub-bitmap of one) without any video mode.
void UseMemoryScreen(BITMAP* page);
