// What the X server itself says, for the two cases where the library's own
// view misleads:
// - after a mode change the library forgets which keys are down (the window
//   lost the keyboard on the way), and a display key still held then comes
//   back through X's key repeat looking like a new press;
// - the library reports every focus change as the window losing or getting
//   the keyboard, also those that a keyboard grab of its own causes.
#pragma once

// From here on, an X error on the library's connection saves and ends the
// game as a lost display does (Xlib's own handler would end it unsaved),
// and one on ours is reported once for each kind. Call once the display
// and the save on its loss are set up.
void CatchXErrors();

// A display key (Enter, either one, F2, F3 or F11) down on the keyboard;
// false without an X server.
bool DisplayKeysHeldOnKeyboard();
// Whether another window has the X input focus now: not the game's window,
// nor the frame a window manager put around it. Nobody's focus (the root,
// or none, as for a moment after a mode change closes the old window) is
// not another window's. False without an X server.
bool FocusWithAnotherWindow();
// Whether the game's window (or the frame around it) has the X input focus
// now. False without an X server.
bool FocusOnOurWindow();

// Whether a window manager runs that shows a managed window full screen
// when asked (EWMH: _NET_WM_STATE_FULLSCREEN among _NET_SUPPORTED, and a
// live _NET_SUPPORTING_WM_CHECK window). False without an X server.
bool WindowManagerFullScreen();

// A rectangle of the screen in the root window's pixels.
struct ScreenArea {
  int X, Y, Width, Height;
};

// Of monitors, the one a window centred at (x, y) is on: the smallest that
// holds that point (monitors may overlap, mirrored or declared so), else
// the primary one, else the first. -1 when there are none. With no window
// yet, pass a point outside every monitor to get the primary one.
int MonitorHolding(const ScreenArea* monitors, const bool* primary, int count, int x, int y);

// The monitor the game's window is on, from RandR's list of monitors, so
// that full screen fills one monitor and never the bounding box of all of
// them. False without an X server or a monitor list; the caller then uses
// the desktop's size.
bool MonitorOfWindow(ScreenArea* area);

// Asks the window manager to show the library's managed window full screen
// on the monitor at area: the window is moved there first, since the window
// manager fills the monitor the window is on. It keeps its frame's place in
// the stack, the task bar and Alt+Tab, and grabs neither the keyboard nor
// the pointer.
void AskForFullScreenOn(const ScreenArea& area);
// Whether the window manager shows the window full screen now, as asked
// (_NET_WM_STATE_FULLSCREEN on it). False without a server.
bool FullScreenGranted();
// Asks the window manager to end that full screen, before the window is
// given a window's size again.
void LeaveWindowManagerFullScreen();
// The library's own full-screen window (no window manager to ask) made to
// cover the monitor at area only, with the picture in it, rather than the
// whole screen from its top left corner.
void CoverMonitor(const ScreenArea& area);

// Whether the library's own full screen at width x height leaves every
// monitor's mode as it is: the library switches modes through the video-mode
// extension where there is one, so only a size that is that extension's
// current mode is safe there. True without the extension or a server.
bool FullScreenKeepsTheMode(int width, int height);
// Moves the game's window so that its corner is area's (a window made the
// monitor's size, standing in for a full screen that would switch modes).
void PlaceWindowAt(const ScreenArea& area);

// Where the window is on the screen (its frame's corner, under a window
// manager), kept just before F11 fills a monitor; put back when the window
// comes back, once. Nothing without a server or a window on the screen.
void RememberWindowPlace();
void PutWindowBack();

// The window manager may resize and maximise the window: the library fixes
// its size in the size hints at each mode, and these free it again, down
// to minWidth x minHeight. Watches the window's size from then on.
void LetWindowResize(int minWidth, int minHeight);
// The size the window manager last gave the window, when it differs from
// the mode's own (width x height), and whether it was maximised then;
// false otherwise, or without a server.
bool WindowResized(int width, int height, int* newWidth, int* newHeight, bool* maximised);
// Asks the window manager to maximise the window (a maximised window kept
// from the last run), or to end its maximising (a step's size, F3's).
void MaximiseWindow(bool on);

// What the main loop, the pause and the display ask; tests script them.
struct XServerCalls {
  bool (*DisplayKeysHeld)();
  bool (*FocusWithAnotherWindow)();
  bool (*FocusOnOurWindow)();
  bool (*WindowManagerFullScreen)();
  bool (*MonitorOfWindow)(ScreenArea* area);
  void (*AskForFullScreenOn)(const ScreenArea& area);
  void (*LeaveWindowManagerFullScreen)();
  void (*CoverMonitor)(const ScreenArea& area);
  bool (*FullScreenKeepsTheMode)(int width, int height);
  void (*PlaceWindowAt)(const ScreenArea& area);
  void (*RememberWindowPlace)();
  void (*PutWindowBack)();
  void (*LetWindowResize)(int minWidth, int minHeight);
  bool (*WindowResized)(int width, int height, int* newWidth, int* newHeight, bool* maximised);
  void (*MaximiseWindow)(bool on);
  bool (*FullScreenGranted)();
};
extern XServerCalls XServer;
extern const XServerCalls LibraryXServer;  // the two questions above: what XServer starts as
