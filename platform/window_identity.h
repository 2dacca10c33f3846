// Who the window is, for the window manager, docks and task switchers: its
// name and class (which the menu entry's StartupWMClass matches), its icon,
// both as the library's icon pixmap and as _NET_WM_ICON (ARGB, which docks
// scale), and _NET_WM_PID, the process behind it.
#pragma once
#include <vector>

// Before allegro_init, which makes the window: the name and class, and the
// XPM the library makes its icon pixmap from (kept, not copied).
void SetupWindowIdentity(const char* const* xpm);
// After every mode change (a full-screen window is a window of its own):
// _NET_WM_PID and _NET_WM_ICON on the library's windows. Nothing without X.
void DescribeWindow();

// The XPM's pixels as _NET_WM_ICON holds them: width, height, then one ARGB
// value a pixel, rows from the top ("None" is transparent). Empty when the
// XPM is not one this reader knows (one to four characters a pixel, colours
// as "#rrggbb" or "None").
std::vector<unsigned long> IconArgb(const char* const* xpm);
