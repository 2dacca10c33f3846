// A connection of our own, opened at the first question and kept: the
// library's is locked by its own thread, and these questions are asked only
// in the few iterations after a mode change or a reported focus loss.
#include "platform/x_server.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <allegro.h>
#include <xalleg.h>

#include <initializer_list>


static Display* Connection;
static bool Tried;
static int (*OtherErrors)(Display*, XErrorEvent*);  // the handler before ours: the library's or Xlib's

// A window we ask about can close between two questions (one that took the
// focus a moment ago, say); the server then answers with an error, which
// Xlib's default handler would turn into exit(1). On our own connection such
// an error only means the window is gone, and the question's own result
// already says it failed; errors on any other connection go where they went.
static int IgnoreErrorsOnOurConnection(Display* display, XErrorEvent* error) {
  if (display == Connection) return 0;
  return OtherErrors ? OtherErrors(display, error) : 0;
}

static Display* Server() {
  if (!Tried) {
    Tried = true;
    Connection = XOpenDisplay(nullptr);
    if (Connection) OtherErrors = XSetErrorHandler(IgnoreErrorsOnOurConnection);
  }
  return Connection;
}

static bool KeyHeld(const char keys[32], KeySym symbol) {
  KeyCode code = XKeysymToKeycode(Connection, symbol);
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool DisplayKeysHeldOnKeyboard() {
  if (!Server()) return false;
  char keys[32];
  XQueryKeymap(Connection, keys);
  return KeyHeld(keys, XK_Return) || KeyHeld(keys, XK_KP_Enter) || KeyHeld(keys, XK_F2) || KeyHeld(keys, XK_F3) ||
         KeyHeld(keys, XK_F11);
}

static Window ParentOf(Window w) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(Connection, w, &root, &parent, &children, &count)) return None;
  if (children) XFree(children);
  return parent == root ? None : parent;
}

// w itself, or any window above it short of the root.
static bool Within(Window w, Window top) {
  for (int depth = 0; w != None && depth < 16; depth++, w = ParentOf(w))
    if (w == top) return true;
  return false;
}

bool FocusWithAnotherWindow() {
  if (!Server()) return false;
  Window focus;
  int revert;
  XGetInputFocus(Connection, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(Connection)) return false;
  // The library's windows: the one drawn into, the managed one and the full-screen one.
  for (Window ours : {_xwin.window, _xwin.wm_window, _xwin.fs_window}) {
    if (ours == None) continue;
    if (Within(focus, ours) || Within(ours, focus)) return false;  // ours, inside ours, or our frame
  }
  return true;
}

const XServerCalls LibraryXServer = {DisplayKeysHeldOnKeyboard, FocusWithAnotherWindow};
XServerCalls XServer = LibraryXServer;
