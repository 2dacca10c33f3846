#include "app/gamepad.h"

#include <allegro.h>

static bool Installed;

// The keys the pad can hold, and whether it holds each now.
enum PadKeys { PadLeft, PadRight, PadUp, PadDown, PadFire, PadBack, PadPause, PadKeyCount };
static const int KeyOf[PadKeyCount] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC, KEY_P};
static bool Holds[PadKeyCount];

void SetupGamepad() {
  Installed = install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0;
  if (!Installed) remove_joystick();
}

void ShutdownGamepad() {
  if (Installed) remove_joystick();
  Installed = false;
}

void ResetGamepad() {
  for (bool& h : Holds) h = false;
}

void MapGamepad() {
  bool wants[PadKeyCount] = {};
  if (num_joysticks > 0) {
    const JOYSTICK_INFO& pad = joy[0];
    for (int s = 0; s < pad.num_sticks; s++) {
      // Two-axis sticks only: the analogue triggers of many pads are one-axis
      // "sticks" resting at one end, and would hold a key for ever.
      const JOYSTICK_STICK_INFO& stick = pad.stick[s];
      if (stick.num_axis < 2) continue;
      wants[PadLeft] |= stick.axis[0].d1 != 0;
      wants[PadRight] |= stick.axis[0].d2 != 0;
      wants[PadUp] |= stick.axis[1].d1 != 0;
      wants[PadDown] |= stick.axis[1].d2 != 0;
    }
    wants[PadFire] = pad.num_buttons > 0 && pad.button[0].b;
    wants[PadBack] = pad.num_buttons > 1 && pad.button[1].b;
    wants[PadPause] = pad.num_buttons > PadStartButton && pad.button[PadStartButton].b;
  }
  for (int k = 0; k < PadKeyCount; k++) {
    if (wants[k]) {
      key[KeyOf[k]] = 1;
      Holds[k] = true;
    } else if (Holds[k]) {
      key[KeyOf[k]] = 0;
      Holds[k] = false;
    }
  }
}

void PollGamepad() {
  if (!Installed) return;
  poll_joystick();
  MapGamepad();
}
