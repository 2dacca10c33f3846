/*
 * Tells the desktop which program and icon a window belongs to. One XPM serves twice: its pointer
 * goes to the library before the window exists, and later it is parsed into ARGB words that are
 * set as a property on each existing library window, beside the process id. The pointer is kept
 * between the two steps, so the XPM must outlive them. If it was never set or cannot be parsed,
 * only the process id is written.
 */
#include "platform/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <unistd.h>
#include <xalleg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// The library's window icon: an XPM it hands to the window manager.
extern "C" void* allegro_icon;

static const char* const* IconXpm;  // the game's own, set once before the window exists

void SetupWindowIdentity(const char* const* xpm) {
  IconXpm = xpm;
  allegro_icon = const_cast<char**>(xpm);
  xwin_set_window_name("quarvex", "quarvex");
}

std::vector<unsigned long> IconArgb(const char* const* xpm) {
  int width = 0, height = 0, colours = 0, perPixel = 0;
  // These limits keep width * perPixel at 4096 or less and the image near a million pixels, so the
  // int arithmetic below cannot overflow.
  if (!xpm || sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 || width <= 0 ||
      height <= 0 || width > 1024 || height > 1024 || colours <= 0 || perPixel < 1 || perPixel > 4)
    return {};
  std::map<std::string, unsigned long> palette;
  for (int i = 1; i <= colours; i++) {
    const char* line = xpm[i];
    if (strlen(line) < static_cast<size_t>(perPixel) + 4) return {};
    // The search starts after the key, since a key may itself contain spaces or the letter c.
    const char* c = strstr(line + perPixel, " c ");
    if (!c) return {};
    const char* value = c + 3;
    unsigned long argb = 0;  // "None": transparent
    // An opaque alpha is put above the six digits: "#102030" becomes 0xFF102030.
    if (value[0] == '#' && strlen(value) >= 7)
      argb = 0xFF000000ul | strtoul(std::string(value + 1, 6).c_str(), nullptr, 16);
    else if (strncmp(value, "None", 4) != 0)
      return {};
    palette[std::string(line, static_cast<size_t>(perPixel))] = argb;
  }
  // The size comes first, so a 32 by 32 icon gives 2 + 1024 = 1026 items.
  std::vector<unsigned long> out = {static_cast<unsigned long>(width), static_cast<unsigned long>(height)};
  for (int y = 0; y < height; y++) {
    const char* row = xpm[1 + colours + y];
    if (strlen(row) < static_cast<size_t>(width * perPixel)) return {};
    for (int x = 0; x < width; x++) {
      auto found = palette.find(std::string(row + x * perPixel, static_cast<size_t>(perPixel)));
      if (found == palette.end()) return {};
      out.push_back(found->second);
    }
  }
  return out;
}

void DescribeWindow() {
  if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display) return;
  // Parsed before the lock is taken, so the library's X thread does not wait for it.
  const std::vector<unsigned long> icon = IconArgb(IconXpm);
  XLOCK();
  Display* display = _xwin.display;
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
  unsigned long pid = static_cast<unsigned long>(getpid());
  // Properties of format 32 are passed as longs, whatever their size.
  for (Window window : {_xwin.wm_window, _xwin.fs_window, _xwin.window}) {
    if (window == None) continue;
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    if (!icon.empty())
      XChangeProperty(display, window, iconAtom, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
  }
  // Xlib buffers requests; without the flush the properties could reach the server late.
  XFlush(display);
  XUNLOCK();
}
