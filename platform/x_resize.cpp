// A window the window manager may resize and maximise. The library pins the
// window's size in its size hints at every mode; the hints are freed again
// after each one, and the sizes the window manager gives the window are
// read from configure events on the game's own connection (event masks are
// per connection, so the library's own events are untouched).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <allegro.h>
#include <xalleg.h>

#include "platform/x_connection.h"
#include "platform/x_server.h"

static Window Watched = None;
static int GivenWidth, GivenHeight;  // the last size a configure event told, 0 before any

void LetWindowResize(int minWidth, int minHeight) {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  hints->flags = PMinSize;
  hints->min_width = minWidth;
  hints->min_height = minHeight;
  XSetWMNormalHints(c, _xwin.wm_window, hints);
  XFree(hints);
  if (Watched != _xwin.wm_window) {
    Watched = _xwin.wm_window;
    XSelectInput(c, Watched, StructureNotifyMask);
  }
  GivenWidth = GivenHeight = 0;  // what came before this mode is no longer news
  XFlush(c);
}

bool WindowResized(int width, int height, int* newWidth, int* newHeight) {
  Display* c = OurXConnection();
  if (!c || Watched == None) return false;
  while (XPending(c) > 0) {
    XEvent event;
    XNextEvent(c, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == Watched) {
      GivenWidth = event.xconfigure.width;
      GivenHeight = event.xconfigure.height;
    }
  }
  if (GivenWidth <= 0 || (GivenWidth == width && GivenHeight == height)) return false;
  *newWidth = GivenWidth;
  *newHeight = GivenHeight;
  return true;
}
