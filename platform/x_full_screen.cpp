// Full screen on one monitor. RandR's monitor list says where each monitor
// is; the window manager is asked to fill the one the window is on, or,
// with no window manager to ask, the library's own full-screen window is
// moved over that monitor alone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>
#include <allegro.h>
#include <xalleg.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/x_connection.h"
#include "platform/x_server.h"

int MonitorHolding(const ScreenArea* monitors, const bool* primary, int count, int x, int y) {
  int best = -1;
  long long bestArea = LLONG_MAX;
  for (int i = 0; i < count; i++) {
    const ScreenArea& m = monitors[i];
    const long long area = static_cast<long long>(m.Width) * m.Height;
    if (x >= m.X && x < m.X + m.Width && y >= m.Y && y < m.Y + m.Height && area < bestArea) {
      best = i;
      bestArea = area;
    }
  }
  if (best >= 0) return best;
  for (int i = 0; i < count; i++)
    if (primary[i]) return i;
  return count > 0 ? 0 : -1;
}

// The centre of the game's window in the root's pixels; false when it has
// no window on the screen yet.
static bool WindowCentre(Display* c, int* x, int* y) {
  for (Window w : {_xwin.wm_window, _xwin.window}) {
    XWindowAttributes a;
    if (w == None || !XGetWindowAttributes(c, w, &a) || a.map_state != IsViewable) continue;
    Window child;
    if (XTranslateCoordinates(c, w, DefaultRootWindow(c), a.width / 2, a.height / 2, x, y, &child)) return true;
  }
  return false;
}

bool MonitorOfWindow(ScreenArea* area) {
  Display* c = OurXConnection();
  int event, error, major = 0, minor = 0;
  if (!c || !XRRQueryExtension(c, &event, &error) || !XRRQueryVersion(c, &major, &minor)) return false;
  if (major < 1 || (major == 1 && minor < 5)) return false;  // no monitor list before RandR 1.5
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(c, DefaultRootWindow(c), True, &count);
  if (!info) return false;
  std::vector<ScreenArea> monitors;
  std::unique_ptr<bool[]> primary(new bool[count > 0 ? count : 1]);
  for (int i = 0; i < count; i++) {
    if (info[i].width <= 0 || info[i].height <= 0) continue;
    primary[monitors.size()] = info[i].primary != 0;
    monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
  }
  XRRFreeMonitors(info);
  int x = INT_MIN, y = INT_MIN;
  WindowCentre(c, &x, &y);
  const int chosen = MonitorHolding(monitors.data(), primary.get(), static_cast<int>(monitors.size()), x, y);
  if (chosen < 0) return false;
  *area = monitors[chosen];
  return true;
}

void AskForFullScreenOn(const ScreenArea& area) {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  // The window manager fills the monitor the window is on: put it there
  // first. Both requests reach it in this order.
  XMoveWindow(c, _xwin.wm_window, area.X, area.Y);
  AskWindowState(_xwin.wm_window, true, "_NET_WM_STATE_FULLSCREEN");
  XFlush(c);
}

bool FullScreenGranted() {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return false;
  const Atom fullScreen = XInternAtom(c, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long state : WindowProperty(_xwin.wm_window, "_NET_WM_STATE", XA_ATOM))
    if (state == fullScreen) return true;
  return false;
}

void LeaveWindowManagerFullScreen() {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  AskWindowState(_xwin.wm_window, false, "_NET_WM_STATE_FULLSCREEN");
  XFlush(c);
}

void CoverMonitor(const ScreenArea& area) {
  Display* c = OurXConnection();
  if (!c || _xwin.fs_window == None) return;
  XMoveResizeWindow(c, _xwin.fs_window, area.X, area.Y, static_cast<unsigned>(area.Width),
                    static_cast<unsigned>(area.Height));
  if (_xwin.window != None && _xwin.window != _xwin.fs_window) XMoveWindow(c, _xwin.window, 0, 0);
  XFlush(c);
}

bool FullScreenKeepsTheMode(int width, int height) {
  Display* c = OurXConnection();
  int event, error;
  if (!c || !XF86VidModeQueryExtension(c, &event, &error)) return true;
  int count = 0;
  XF86VidModeModeInfo** modes = nullptr;
  if (!XF86VidModeGetAllModeLines(c, DefaultScreen(c), &count, &modes) || !modes) return false;
  // The first mode listed is the one set now.
  const bool same = count > 0 && modes[0]->hdisplay == width && modes[0]->vdisplay == height;
  XFree(modes);
  return same;
}

void PlaceWindowAt(const ScreenArea& area) {
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  XMoveWindow(c, _xwin.wm_window, area.X, area.Y);
  XRaiseWindow(c, _xwin.wm_window);
  XFlush(c);
}

// The window's outermost ancestor short of the root: the window manager's
// frame around it, or the window itself where there is none.
static Window Outermost(Display* c, Window w) {
  for (int depth = 0; depth < 16; depth++) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(c, w, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    if (parent == root || parent == None) return w;
    w = parent;
  }
  return w;
}

void RememberWindowPlace() {
  XConnection.PlaceKept = false;
  Display* c = OurXConnection();
  if (!c || _xwin.wm_window == None) return;
  XWindowAttributes a;
  const Window top = Outermost(c, _xwin.wm_window);
  if (top == None || !XGetWindowAttributes(c, top, &a) || a.map_state != IsViewable) return;
  XConnection.PlaceX = a.x;
  XConnection.PlaceY = a.y;
  XConnection.PlaceKept = true;
}

void PutWindowBack() {
  Display* c = OurXConnection();
  if (!c || !XConnection.PlaceKept || _xwin.wm_window == None) return;
  XConnection.PlaceKept = false;
  // With the usual gravity (north-west) a window manager puts its frame's
  // corner where the window is asked to go: where the frame was.
  XMoveWindow(c, _xwin.wm_window, XConnection.PlaceX, XConnection.PlaceY);
  XFlush(c);
}
