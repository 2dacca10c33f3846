// What the X server itself says, for the two cases where the library's own
// view misleads:
// - after a mode change the library forgets which keys are down (the window
//   lost the keyboard on the way), and a display key still held then comes
//   back through X's key repeat looking like a new press;
// - the library reports every focus change as the window losing or getting
//   the keyboard, also those that a keyboard grab of its own causes.
#pragma once

// A display key (Enter, either one, F2, F3 or F11) down on the keyboard;
// false without an X server.
bool DisplayKeysHeldOnKeyboard();
// Whether another window has the X input focus now: not the game's window,
// nor the frame a window manager put around it. Nobody's focus (the root,
// or none, as for a moment after a mode change closes the old window) is
// not another window's. False without an X server.
bool FocusWithAnotherWindow();

// Whether a window manager runs that shows a managed window full screen
// when asked (EWMH: _NET_WM_STATE_FULLSCREEN among _NET_SUPPORTED, and a
// live _NET_SUPPORTING_WM_CHECK window). False without an X server.
bool WindowManagerFullScreen();
// Asks the window manager to show the library's managed window full screen:
// it keeps its frame's place in the stack, the task bar and Alt+Tab, and
// grabs neither the keyboard nor the pointer.
void AskForFullScreen();

// What the main loop, the pause and the display ask; tests script them.
struct XServerCalls {
  bool (*DisplayKeysHeld)();
  bool (*FocusWithAnotherWindow)();
  bool (*WindowManagerFullScreen)();
  void (*AskForFullScreen)();
};
extern XServerCalls XServer;
extern const XServerCalls LibraryXServer;  // the two questions above: what XServer starts as
