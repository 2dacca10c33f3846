#include "app/comforts.h"

#include <allegro.h>

#include "app/content_stack.h"
#include "app/sound.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"

bool Paused;
std::atomic<int> FocusLost{0};

static bool PauseWasDown;
static bool MuteWasDown;
static int NoticeLeft;  // iterations the sound notice still shows
static int FocusGrace;  // iterations in which a focus loss is the mode change's

void ResetComforts() {
  Paused = false;
  FocusLost.store(0);
  PauseWasDown = MuteWasDown = false;
  NoticeLeft = 0;
  FocusGrace = 0;
}

static void Pause() {
  if (!Paused) HaltSound();
  Paused = true;
}

void ComfortStep() {
  bool inGame = ContentPointer > 0;
  if (!inGame) Paused = false;  // Escape unwound the game, or there is none

  bool pauseDown = key[KEY_P] || key[KEY_PAUSE];
  if (pauseDown && !PauseWasDown && inGame) {
    if (Paused) {
      Paused = false;
    } else {
      Pause();
    }
  }
  PauseWasDown = pauseDown;
  bool lost = FocusLost.exchange(0) != 0;
  if (FocusGrace > 0) {
    FocusGrace--;
    lost = false;
  }
  if (lost && inGame) Pause();  // stays paused until P

  bool muteDown = key[KEY_M] != 0;
  if (muteDown && !MuteWasDown) {
    SetSoundMuted(!SoundMuted());
    NoticeLeft = NoticeFrames;
  } else if (NoticeLeft > 0) {
    NoticeLeft--;
  }
  MuteWasDown = muteDown;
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

void OnFocusLost() { FocusLost.store(1); }

void DisplayModeChanged() {
  WatchFocus();
  FocusLost.store(0);
  FocusGrace = FocusGraceFrames;
}

void WatchFocus() {
  int mode = get_display_switch_mode();
  if (mode == SWITCH_BACKGROUND || mode == SWITCH_BACKAMNESIA)
    set_display_switch_callback(SWITCH_OUT, OnFocusLost);
}
