// A window the window manager may resize and maximise. The library pins the
// window's size in its size hints at every mode; the hints are freed again
// after each one, and the sizes the window manager gives the window are
// read from configure events on the game's own connection (event masks are
// per connection, so the library's own events are untouched).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <allegro.h>
#include <xalleg.h>

#include "platform/x_connection.h"
#include "platform/x_server.h"


// Whether the window manager says the window is maximised both ways
// (_NET_WM_STATE).
static bool Maximised(Display* c) {
  int found = 0;
  for (unsigned long state : WindowProperty(XConnection.Watched, "_NET_WM_STATE", XA_ATOM))
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"})
      found += state == XInternAtom(c, name, False) ? 1 : 0;
  return found == 2;
}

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
  if (XConnection.Watched != _xwin.wm_window) {
    XConnection.Watched = _xwin.wm_window;
    XSelectInput(c, XConnection.Watched, StructureNotifyMask);
  }
  // The library's new mode resizes the window, which the window manager
  // takes as the end of maximising: a window that was maximised is made so
  // again (at the size it already has).
  if (XConnection.GivenMaximised) AskWindowState(XConnection.Watched, true, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
  XConnection.GivenWidth = XConnection.GivenHeight = 0;  // what came before this mode is no longer news
  XConnection.GivenMaximised = false;
  XFlush(c);
}

bool WindowResized(int width, int height, int* newWidth, int* newHeight, bool* maximised) {
  Display* c = OurXConnection();
  if (!c || XConnection.Watched == None) return false;
  const bool waiting = XInputWaiting(c);  // most iterations have nothing
  while (waiting && XPending(c) > 0) {
    XEvent event;
    XNextEvent(c, &event);
    // A synthetic event (send_event) is a window manager's word on where the
    // window is, not a size it was given: only the server's own count.
    if (event.type == ConfigureNotify && !event.xconfigure.send_event && event.xconfigure.window == XConnection.Watched &&
        (event.xconfigure.width != XConnection.GivenWidth || event.xconfigure.height != XConnection.GivenHeight)) {
      XConnection.GivenWidth = event.xconfigure.width;
      XConnection.GivenHeight = event.xconfigure.height;
      XConnection.GivenMaximised = Maximised(c);
    }
  }
  if (XConnection.GivenWidth <= 0 || (XConnection.GivenWidth == width && XConnection.GivenHeight == height)) return false;
  *newWidth = XConnection.GivenWidth;
  *newHeight = XConnection.GivenHeight;
  *maximised = XConnection.GivenMaximised;
  return true;
}

void MaximiseWindow(bool on) {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  AskWindowState(_xwin.wm_window, on, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
  if (!on) XConnection.GivenMaximised = false;
  XFlush(c);
}
