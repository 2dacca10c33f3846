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
#include <poll.h>

#include "platform/x_connection.h"
#include "platform/x_server.h"

static Window Watched = None;
static int GivenWidth, GivenHeight;  // the last size a configure event told, 0 before any
static bool GivenMaximised;          // and whether the window was maximised then

// Whether the window manager says the window is maximised both ways
// (_NET_WM_STATE).
static bool Maximised(Display* c) {
  const Atom wanted[2] = {XInternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ", False),
                          XInternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT", False)};
  Atom type = None;
  int format = 0, found = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(c, Watched, XInternAtom(c, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32)
    for (unsigned long i = 0; i < count; i++)
      for (Atom a : wanted) found += reinterpret_cast<unsigned long*>(data)[i] == a ? 1 : 0;
  if (data) XFree(data);
  return found == 2;
}

// The library's new mode resizes the window, which the window manager takes
// as the end of maximising: a window that was maximised is made so again
// (at the size it already has).
static void MaximiseAgain(Display* c) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = Watched;
  event.xclient.message_type = XInternAtom(c, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[2] = static_cast<long>(XInternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(c, DefaultRootWindow(c), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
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
  if (Watched != _xwin.wm_window) {
    Watched = _xwin.wm_window;
    XSelectInput(c, Watched, StructureNotifyMask);
  }
  if (GivenMaximised) MaximiseAgain(c);
  GivenWidth = GivenHeight = 0;  // what came before this mode is no longer news
  GivenMaximised = false;
  XFlush(c);
}

bool WindowResized(int width, int height, int* newWidth, int* newHeight) {
  Display* c = OurXConnection();
  if (!c || Watched == None) return false;
  // Looked at without asking the server, as most iterations have nothing:
  // events Xlib holds already, or bytes waiting on the connection.
  pollfd connection = {ConnectionNumber(c), POLLIN, 0};
  const bool waiting = XEventsQueued(c, QueuedAlready) > 0 || poll(&connection, 1, 0) > 0;
  while (waiting && XPending(c) > 0) {
    XEvent event;
    XNextEvent(c, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == Watched &&
        (event.xconfigure.width != GivenWidth || event.xconfigure.height != GivenHeight)) {
      GivenWidth = event.xconfigure.width;
      GivenHeight = event.xconfigure.height;
      GivenMaximised = Maximised(c);
    }
  }
  if (GivenWidth <= 0 || (GivenWidth == width && GivenHeight == height)) return false;
  *newWidth = GivenWidth;
  *newHeight = GivenHeight;
  return true;
}
