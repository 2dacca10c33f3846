// The game's own connection to the X server, beside the library's: opened
// at the first question and kept. The library's connection is locked by its
// own thread; requests on this one never wait for it. Errors on it (a
// window that closed between two requests) are ignored, since each caller
// already checks what it gets back.
#pragma once
#include <X11/Xlib.h>

#include <vector>

// Main thread only: the connection, and what watching the window on it has
// learnt. A test may reset it with {} before the connection is opened.
struct XConnectionState {
  _XDisplay* Connection;
  bool Tried;  // opening was tried: with no server, once is enough
  XErrorHandler OtherErrors;  // the handler before ours: the library's or Xlib's
  unsigned long Watched;          // the window whose configure events are read, or 0
  int GivenWidth, GivenHeight;    // the last size a configure event told, 0 before any
  bool GivenMaximised;            // and whether the window was maximised then
};
extern XConnectionState XConnection;

// Null without an X server.
_XDisplay* OurXConnection();

// Whether a connection has something to read: events Xlib holds already, or
// bytes waiting on its socket. Looked at without a round trip to the server,
// since most looks find nothing.
bool XInputWaiting(_XDisplay* connection);

// A property of window on that connection: its 32-bit items of the given
// type (an Atom), or none.
std::vector<unsigned long> WindowProperty(unsigned long window, const char* name, unsigned long type);
// Asks the window manager (EWMH) to add or remove one or two of a window's
// _NET_WM_STATE states, named as atoms ("_NET_WM_STATE_FULLSCREEN"); second
// may be null.
void AskWindowState(unsigned long window, bool add, const char* first, const char* second = nullptr);
