// The pause, and the other comforts a player expects beyond the game's own
// rules: silencing the sound, and a pause when the window loses the keyboard
// or a pad in use is pulled out. They live in the main loop, not in the
// screens; with their keys untouched and the window focused they change
// nothing at all.
#pragma once
#include "core/keys.h"

struct PauseState {
  bool Paused;        // no Update, frozen counters, the picture with an overlay
  bool PadPulled;     // since the last step
  KeyEdges Seen;      // P and M, seen after each update
  bool PauseKeyWas;   // the Pause key's last state: a latch, each change a press
  int NoticeLeft;     // iterations the sound notice still shows
  bool RedrawWanted;  // the frozen frame must be drawn again
  unsigned int LossesSeen;  // focus losses already taken into account
  int GraceLooksLeft;       // after a mode change: looks at the focus that may still end the grace
};
extern PauseState Pause;

constexpr int NoticeFrames = 50;  // how long "Sound off" / "Sound on" shows

// Before Update: a focus lost to another window, or a pad in use pulled out,
// pauses a game in progress until P, so that the keys they let go are never
// seen by the game.
void PauseStepBeforeUpdate();
// One iteration's comfort keys, after the stack has settled: P or Pause
// toggles the pause while a game is in progress and does nothing on the
// title, the controls or the game-over screen; resuming tells the active
// content (Resume); M toggles the sound. The library reports the Pause key as a latch
// (each press flips it, with no release), so every change of its state is a
// press; P counts when newly pressed.
void PauseStep();
// Paused, the frozen frame is drawn again only when it changes: when the
// pause begins, after a mode change, while the sound notice shows or goes,
// and while a screenshot key is held. Otherwise the loop only sleeps.
bool PausedFrameWanted();
// Drawn over the active content's frame: the pause overlay and the notice.
void DrawPause();
// Back to the start: not paused, no notice, keys unsampled (tests, start-up).
void ResetPause();

// Asks the library to report focus changes; again after every mode change.
void WatchFocus();
// A mode change: the window is made anew, and the focus it loses on the way
// is the game's own doing, not the player's. Focus losses are ignored until
// the new window first has the keyboard, however long the window manager
// takes to give it.
void DisplayModeChanged();
// What the library calls on whichever thread reads the X events (also the
// tests): they only count.
void OnFocusLost();
void OnFocusIn();
void OnPadPulled();  // a pad in use was pulled out: a game pauses, as on a focus loss
