// A connection of our own, opened at the first question and kept: the
// library's is locked by its own thread, and these questions are asked only
// in the few iterations after a mode change or a reported focus loss.
#include "app/x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <allegro.h>
#include <xalleg.h>

static Display* Connection;
static bool Tried;

static Display* Server() {
  if (!Tried) {
    Tried = true;
    Connection = XOpenDisplay(nullptr);
  }
  return Connection;
}

static bool KeyDown(const char keys[32], KeySym symbol) {
  KeyCode code = XKeysymToKeycode(Connection, symbol);
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool DisplayKeysHeldOnKeyboard() {
  if (!Server()) return false;
  char keys[32];
  XQueryKeymap(Connection, keys);
  return KeyDown(keys, XK_Return) || KeyDown(keys, XK_KP_Enter) || KeyDown(keys, XK_F2);
}

bool GameWindowHasFocus() {
  if (!Server()) return false;
  Window focus;
  int revert;
  XGetInputFocus(Connection, &focus, &revert);
  // The library's windows: the one drawn into, the managed one and the full-screen one.
  return focus != None && (focus == _xwin.window || focus == _xwin.wm_window || focus == _xwin.fs_window);
}

bool (*DisplayKeysHeldCall)() = DisplayKeysHeldOnKeyboard;
bool (*GameWindowHasFocusCall)() = GameWindowHasFocus;
