// The game's own connection to the X server, beside the library's: opened
// at the first question and kept. The library's connection is locked by its
// own thread; requests on this one never wait for it. Errors on it (a
// window that closed between two requests) are ignored, since each caller
// already checks what it gets back.
#pragma once
#include <vector>

struct _XDisplay;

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
