#include "program/pause.h"

#include <allegro.h>

#include "screens/content_stack.h"
#include "program/display.h"
#include "platform/x_server.h"
#include "platform/sound.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/game_state.h"

bool Paused;
std::atomic<int> FocusLost{0};
static bool PadPulled;

static bool PWasDown;
static bool PauseKeyWas;  // the Pause key's last state: a latch, each change a press
static bool MuteWasDown;
static int NoticeLeft;                         // iterations the sound notice still shows
static std::atomic<int> FocusGrace{0};         // a mode change's window has not had the keyboard yet
static bool RedrawWanted;                      // the frozen frame must be drawn again

void ResetComforts() {
  Paused = false;
  FocusLost.store(0);
  PadPulled = false;
  PWasDown = MuteWasDown = false;
  PauseKeyWas = key[KEY_PAUSE] != 0;  // a latch left on from before is not a press
  NoticeLeft = 0;
  FocusGrace.store(0);
  RedrawWanted = false;
}

static void Pause() {
  if (!Paused) {
    HaltSound();
    RedrawWanted = true;  // the overlay
  }
  Paused = true;
}

void ComfortStep() {
  bool inGame = GameInProgress();
  if (!inGame) Paused = false;  // the game ended or was abandoned, or there is none

  bool pDown = key[KEY_P] != 0;
  bool pauseKey = key[KEY_PAUSE] != 0;
  bool pressed = (pDown && !PWasDown) || pauseKey != PauseKeyWas;
  PWasDown = pDown;
  PauseKeyWas = pauseKey;
  if (pressed && inGame) {
    if (Paused) {
      Paused = false;
    } else {
      Pause();
    }
  }
  // A reported loss counts when it is one: the library also reports the
  // focus changes of its own keyboard grab in full screen, where the game
  // holds the keyboard whatever has the focus, and those of a mode change
  // closing the old window, after which the focus is nobody's for a moment.
  bool lost = FocusLost.exchange(0) != 0 && !FullScreen && FocusWithAnotherWindowCall();
  if ((lost || PadPulled) && inGame) Pause();  // stays paused until P
  PadPulled = false;

  bool muteDown = key[KEY_M] != 0;
  if (muteDown && !MuteWasDown) {
    SetSoundMuted(!SoundMuted());
    NoticeLeft = NoticeFrames;
    RedrawWanted = true;
  } else if (NoticeLeft > 0) {
    NoticeLeft--;
    RedrawWanted = true;  // showing, or just gone
  }
  MuteWasDown = muteDown;
}

bool PausedFrameWanted() {
  bool wanted = RedrawWanted || key[KEY_F12] || key[KEY_F1];
  RedrawWanted = false;
  return wanted;
}

void DrawComforts() {
  if (!Paused && NoticeLeft == 0) return;
  int colour = CurrentColour, requested = RequestedColour;
  alPushMatrix();
  alLoadIdentity();
  if (Paused) {
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0, 4, 12);  // above the middle, clear of the banner and the crosshair
    WriteText(TextCentre, "Paused");
    alPopMatrix();
    SetColour(ColourRed);
    alPushMatrix();
    alTranslatef(0, 3, 20);
    WriteText(TextCentre, "Press P to resume");
    alPopMatrix();
  }
  if (NoticeLeft > 0) {
    SetColour(ColourGreen);
    alPushMatrix();
    alTranslatef(19.5f, -14, 20);  // the bottom right corner, where no screen draws
    WriteText(TextRight, SoundMuted() ? "Sound off" : "Sound on");
    alPopMatrix();
  }
  alPopMatrix();
  SetColour(colour);  // the colour state carries over between frames: leave it as found
  SetColour(requested);
}

// Both run on whichever thread reads the X events: the library's, or the
// main loop while the library's threads are parked.
void OnFocusLost() {
  if (FocusGrace.load() == 0) FocusLost.store(1);
}

void OnFocusIn() { FocusGrace.store(0); }

void OnPadPulled() { PadPulled = true; }

void DisplayModeChanged() {
  FocusGrace.store(1);
  FocusLost.store(0);
  RedrawWanted = true;  // the new pages start black
  WatchFocus();
}

void WatchFocus() {
  int mode = get_display_switch_mode();
  if (mode == SWITCH_BACKGROUND || mode == SWITCH_BACKAMNESIA) {
    set_display_switch_callback(SWITCH_OUT, OnFocusLost);
    set_display_switch_callback(SWITCH_IN, OnFocusIn);
  }
}
