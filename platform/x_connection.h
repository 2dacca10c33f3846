// The game's own connection to the X server, beside the library's: opened
// at the first question and kept. The library's connection is locked by its
// own thread; requests on this one never wait for it. Errors on it (a
// window that closed between two requests) are ignored, since each caller
// already checks what it gets back.
#pragma once

struct _XDisplay;

// Null without an X server.
_XDisplay* OurXConnection();
