// A connection of our own, opened at the first question and kept: the
// library's is locked by its own thread, and these questions are asked only
// in the few iterations after a mode change or a reported focus loss.
#include "platform/x_server.h"

#include "platform/x_connection.h"
#include "platform/signal_guard.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>
#include <allegro.h>
#include <xalleg.h>
#include <poll.h>

#include <cstdio>

#include <initializer_list>
#include <vector>


XConnectionState XConnection;

// The requests the game only asks with: a window it asks about can close
// between two questions (one that took the focus a moment ago, say), and
// the server then refuses, which only means the window is gone; the
// question's own result already says it failed.
static bool Question(int request) {
  switch (request) {
    case X_GetWindowAttributes: case X_GetGeometry: case X_QueryTree: case X_InternAtom: case X_GetAtomName:
    case X_GetProperty: case X_GetInputFocus: case X_QueryKeymap: case X_TranslateCoords: case X_QueryExtension:
      return true;
    default:
      return request >= 128;  // an extension's (RandR's list of monitors, the video-mode extension's mode)
  }
}

bool ReportOurXError(XConnectionState& state, int request, int error) {
  if (Question(request)) return false;
  unsigned short kind = (unsigned short)((request & 0xFF) << 8 | (error & 0xFF));
  for (int i = 0; i < state.ErrorsSeenCount; i++)
    if (state.ErrorsSeen[i] == kind) return false;
  if (state.ErrorsSeenCount < (int)(sizeof state.ErrorsSeen / sizeof state.ErrorsSeen[0]))
    state.ErrorsSeen[state.ErrorsSeenCount++] = kind;
  return true;
}

std::string DescribeXError(int request, int error) {
  // The core protocol's errors, by code; Xlib's own text would need the
  // connection, which an error on another thread's must not touch.
  static const char* const Names[] = {"", "BadRequest", "BadValue", "BadWindow", "BadPixmap", "BadAtom",
                                      "BadCursor", "BadFont", "BadMatch", "BadDrawable", "BadAccess", "BadAlloc",
                                      "BadColor", "BadGC", "BadIDChoice", "BadName", "BadLength",
                                      "BadImplementation"};
  char text[96];
  if (error > 0 && error < (int)(sizeof Names / sizeof Names[0]))
    snprintf(text, sizeof text, "the X server refused request %d (%s)", request, Names[error]);
  else
    snprintf(text, sizeof text, "the X server refused request %d (error %d)", request, error);
  return text;
}

// Xlib's error handler is one for the whole process, and runs on the thread
// that read the error: ours on the main thread, the library's on its own.
static int OnXError(Display* display, XErrorEvent* error) {
  if (display != XConnection.Connection) {
    // The library's: Xlib's own handler would end the process unsaved.
    SaveAndLeave(DescribeXError(error->request_code, error->error_code).c_str());
  }
  if (ReportOurXError(XConnection, error->request_code, error->error_code))
    fprintf(stderr, "quarvex: %s; the same refusal again is not reported\n",
            DescribeXError(error->request_code, error->error_code).c_str());
  return 0;
}

void CatchXErrors() {
  if (XConnection.ErrorsCaught) return;
  XConnection.ErrorsCaught = true;
  XSetErrorHandler(OnXError);
}

Display* OurXConnection() {
  if (!XConnection.Tried) {
    XConnection.Tried = true;
    XConnection.Connection = XOpenDisplay(nullptr);
    if (XConnection.Connection) CatchXErrors();
  }
  return XConnection.Connection;
}

bool XInputWaiting(Display* connection) {
  if (!connection) return false;
  if (XEventsQueued(connection, QueuedAlready) > 0) return true;
  pollfd socket = {ConnectionNumber(connection), POLLIN, 0};
  return poll(&socket, 1, 0) > 0;
}

static bool KeyHeld(const char keys[32], KeySym symbol) {
  KeyCode code = XKeysymToKeycode(XConnection.Connection, symbol);
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool DisplayKeysHeldOnKeyboard() {
  if (!OurXConnection()) return false;
  char keys[32];
  XQueryKeymap(XConnection.Connection, keys);
  return KeyHeld(keys, XK_Return) || KeyHeld(keys, XK_KP_Enter) || KeyHeld(keys, XK_F2) || KeyHeld(keys, XK_F3) ||
         KeyHeld(keys, XK_F11);
}

static Window ParentOf(Window w) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(XConnection.Connection, w, &root, &parent, &children, &count)) return None;
  if (children) XFree(children);
  return parent == root ? None : parent;
}

// w itself, or any window above it short of the root.
static bool Within(Window w, Window top) {
  for (int depth = 0; w != None && depth < 16; depth++, w = ParentOf(w))
    if (w == top) return true;
  return false;
}

enum FocusOwner { FocusNobodys, FocusOurs, FocusAnothers };

static FocusOwner WhoHasFocus() {
  if (!OurXConnection()) return FocusNobodys;
  Window focus;
  int revert;
  XGetInputFocus(XConnection.Connection, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(XConnection.Connection)) return FocusNobodys;
  // The library's windows: the one drawn into, the managed one and the full-screen one.
  for (Window ours : {_xwin.window, _xwin.wm_window, _xwin.fs_window}) {
    if (ours == None) continue;
    if (Within(focus, ours) || Within(ours, focus)) return FocusOurs;  // ours, inside ours, or our frame
  }
  return FocusAnothers;
}

bool FocusWithAnotherWindow() { return WhoHasFocus() == FocusAnothers; }

bool FocusOnOurWindow() { return WhoHasFocus() == FocusOurs; }

std::vector<unsigned long> WindowProperty(unsigned long window, const char* name, unsigned long type) {
  std::vector<unsigned long> items;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(XConnection.Connection, window, XInternAtom(XConnection.Connection, name, False), 0, 4096, False, type, &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 32)
    items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  return items;
}

void AskWindowState(unsigned long window, bool add, const char* first, const char* second) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(XConnection.Connection, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(XConnection.Connection, first, False));
  event.xclient.data.l[2] = second ? static_cast<long>(XInternAtom(XConnection.Connection, second, False)) : 0;
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(XConnection.Connection, DefaultRootWindow(XConnection.Connection), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

bool WindowManagerFullScreen() {
  if (!OurXConnection()) return false;
  const Window root = DefaultRootWindow(XConnection.Connection);
  // A window manager that says so, and is still there to say it: its check
  // window names itself.
  const std::vector<unsigned long> check = WindowProperty(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty() || WindowProperty(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check) return false;
  const Atom fullScreen = XInternAtom(XConnection.Connection, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long atom : WindowProperty(root, "_NET_SUPPORTED", XA_ATOM))
    if (atom == fullScreen) return true;
  return false;
}

const XServerCalls LibraryXServer = {
    DisplayKeysHeldOnKeyboard,    FocusWithAnotherWindow, FocusOnOurWindow, WindowManagerFullScreen, MonitorOfWindow,
    AskForFullScreenOn,           LeaveWindowManagerFullScreen, CoverMonitor, FullScreenKeepsTheMode,
    PlaceWindowAt,                RememberWindowPlace,          PutWindowBack,    LetWindowResize,
    WindowResized,                MaximiseWindow,               FullScreenGranted};
XServerCalls XServer = LibraryXServer;
