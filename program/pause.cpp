#include "program/pause.h"

#include <allegro.h>

#include <atomic>

#include "core/keys.h"
#include "game/game_state.h"
#include "platform/gamepad.h"
#include "platform/sound.h"
#include "platform/x_server.h"
#include "program/display.h"
#include "program/replay.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/screenshot.h"
#include "render/text.h"
#include "screens/content_stack.h"

PauseState Pause;

// Focus changes as the library reports them, counted by whichever thread
// reads the X events (the library's, or the main loop while that thread is
// parked, never both at once). The main thread only reads them.
static std::atomic<unsigned int> FocusLosses{0};
static std::atomic<unsigned int> FocusGains{0};
// Written by the main thread only: after a mode change, until the new window
// first has the keyboard (FocusGains moves on from GraceGains), a loss is
// the mode change's own and is not counted.
static std::atomic<bool> GraceActive{false};
static std::atomic<unsigned int> GraceGains{0};
// A mode change that keeps the window (a new size, the window manager's full
// screen) may never move the focus, and then no gain ends the grace: for a
// while after it the main thread asks whether the window has the focus, and
// ends the grace itself when it has.
constexpr int GraceLooks = 25;

void ResetPause() {
  Pause = {};
  Pause.PauseKeyWas = key[KEY_PAUSE] != 0;  // a latch left on from before is not a press
  GraceActive.store(false);
  Pause.GraceLooksLeft = 0;
  Pause.LossesSeen = FocusLosses.load();
}

static void PauseGame() {
  if (!Pause.Paused) {
    HaltSound();
    Pause.RedrawWanted = true;  // the overlay
  }
  Pause.Paused = true;
}

// The player has gone, or taken the pad away: a game pauses before its
// Update can see the keys that left with them (a charge let go by the lost
// keyboard or the pulled pad must not launch).
void PauseStepBeforeUpdate() {
  // A reported loss counts when it is one: the library also reports the
  // focus changes of its own keyboard grab in full screen, where the game
  // holds the keyboard whatever has the focus, and those of a mode change
  // closing the old window, after which the focus is nobody's for a moment.
  if (GraceActive.load() && Pause.GraceLooksLeft > 0) {
    Pause.GraceLooksLeft--;
    if (XServer.FocusOnOurWindow()) GraceActive.store(false);
  }
  const unsigned int losses = FocusLosses.load();
  bool reported = losses != Pause.LossesSeen;
  Pause.LossesSeen = losses;
  bool inGame = GameInProgress();
  bool lost = reported && inGame && !DisplayMode.FullScreen && XServer.FocusWithAnotherWindow();
  if ((lost || Pause.PadPulled) && inGame) PauseGame();  // stays paused until P
  Pause.PadPulled = false;
}

void PauseStep() {
  bool inGame = GameInProgress();
  if (!inGame) Pause.Paused = false;  // the game ended or was abandoned, or there is none

  bool pauseKey = KeyDown(KEY_PAUSE);
  bool pressed = KeyPressed(Pause.Seen, KEY_P) || pauseKey != Pause.PauseKeyWas;
  Pause.PauseKeyWas = pauseKey;
  if (pressed && inGame) {
    if (Pause.Paused) {
      Pause.Paused = false;
      // The keys may have changed while it stood still. A replay says where
      // its game was told so, and a game played again is told only there.
      if (!ReplayPlaying()) ActiveContent()->Resume();
      ReplayNoteResume();
    } else {
      PauseGame();
    }
  }

  if (KeyPressed(Pause.Seen, KEY_M)) {
    SetSoundMuted(!SoundMuted());
    Pause.NoticeLeft = NoticeFrames;
    Pause.RedrawWanted = true;
  } else if (Pause.NoticeLeft > 0) {
    Pause.NoticeLeft--;
    Pause.RedrawWanted = true;  // showing, or just gone
  }
  SeeKeys(Pause.Seen);
}

bool PausedFrameWanted() {
  bool wanted = Pause.RedrawWanted || KeyDown(KEY_F12) || KeyDown(KEY_F1) || ScreenshotNoticeChanging();
  Pause.RedrawWanted = false;
  return wanted;
}

void DrawPause() {
  if (!Pause.Paused && Pause.NoticeLeft == 0) return;
  int colour = CurrentColour, requested = RequestedColour;
  alPushMatrix();
  alLoadIdentity();
  if (Pause.Paused) {
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0, 4, 12);  // above the middle, clear of the banner and the crosshair
    WriteText(TextCentre, "Paused");
    alPopMatrix();
    SetColour(ColourRed);
    alPushMatrix();
    alTranslatef(0, 3, 20);
    // With a pad in use its Start resumes too, and the text says so.
    WriteText(TextCentre, GamepadsOpen() > 0 ? "Press P or Start to resume" : "Press P to resume");
    alPopMatrix();
  }
  if (Pause.NoticeLeft > 0) {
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
  bool grace = GraceActive.load() && FocusGains.load() == GraceGains.load();
  if (!grace) FocusLosses.fetch_add(1);
}

void OnFocusIn() { FocusGains.fetch_add(1); }

void OnPadPulled() { Pause.PadPulled = true; }

void DisplayModeChanged() {
  GraceGains.store(FocusGains.load());
  GraceActive.store(true);
  Pause.GraceLooksLeft = GraceLooks;
  Pause.LossesSeen = FocusLosses.load();  // whatever the old window lost is forgotten
  Pause.RedrawWanted = true;  // the new pages start black
  WatchFocus();
}

void WatchFocus() {
  int mode = get_display_switch_mode();
  if (mode == SWITCH_BACKGROUND || mode == SWITCH_BACKAMNESIA) {
    set_display_switch_callback(SWITCH_OUT, OnFocusLost);
    set_display_switch_callback(SWITCH_IN, OnFocusIn);
  }
}
