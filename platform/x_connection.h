// The game's own connection to the X server, beside the library's: opened
// at the first question and kept. The library's connection is locked by its
// own thread; requests on this one never wait for it. A question on it that
// fails (a window that closed between two questions) is no news, since each
// caller checks what it gets back; any other refusal (a full-screen request,
// a window move) is reported once for each kind.
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

// Main thread only: the connection, and what watching the window on it has
// learnt. A test may reset it with {} before the connection is opened.
struct XConnectionState {
  _XDisplay* Connection;
  bool Tried;  // opening was tried: with no server, once is enough
  bool ErrorsCaught;  // our error handler is installed
  // The kinds of refusal already reported: request code << 8 | error code.
  unsigned short ErrorsSeen[32];
  int ErrorsSeenCount;
  unsigned long Watched;          // the window whose configure events are read, or 0
  int GivenWidth, GivenHeight;    // the last size a configure event told, 0 before any
  bool GivenMaximised;            // and whether the window was maximised then
  bool PlaceKept;                 // RememberWindowPlace found the window on the screen,
  int PlaceX, PlaceY;             // its frame's corner there, on the root
};
extern XConnectionState XConnection;

// Null without an X server.
_XDisplay* OurXConnection();

// Whether a refusal of request (its major code) with error (the error code)
// on our connection is to be reported: not for a question, and only the
// first time for each kind. Counts it as seen.
bool ReportOurXError(XConnectionState& state, int request, int error);
// What to print for such a refusal, or for one on the library's connection.
std::string DescribeXError(int request, int error);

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
