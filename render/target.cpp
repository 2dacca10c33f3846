#include "render/target.h"

#include <allegro.h>

BITMAP* CurrentScreen;
PictureState Picture = {0, 0, 1, {0, 0, 65536, 0, 0}};

void SetRenderTarget(BITMAP* picture) {
  CurrentScreen = picture;
  PictureState& p = Picture;
  p.Width = picture ? picture->w : 0;
  p.Height = picture ? picture->h : 0;
  p.LineWeight = p.Height / 480 > 1 ? p.Height / 480 : 1;
  // The band reaches Above rows before the pair and the rest after it, and
  // the pair itself needs a row or column after its first.
  const int above = (p.LineWeight - 1) / 2, full = p.LineWeight - 1;
  const int below = full - above;
  const int one = 65536;  // 1.0 in 16.16
  p.Lines = {above, full, (1 + above) * one, (p.Width - 2 - below) * one, (p.Height - 2 - below) * one};
}

void LockScreen() { acquire_bitmap(CurrentScreen); }
void ReleaseScreen() { release_bitmap(CurrentScreen); }
void ClearScreen() { clear_bitmap(CurrentScreen); }
