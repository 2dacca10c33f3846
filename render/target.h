// Where the picture is drawn: the back page's picture area, its size, how
// many pixels across a line is there, and the limits that keep such a line
// on it. All of it is set in one call, so a line can never be drawn for a
// page other than the one it writes.
#pragma once
#include <vector>

#include "core/tiles.h"

struct BITMAP;

extern BITMAP* CurrentScreen;  // the picture of the back page; null before a mode exists

// A line k pixels wide is drawn as a band across the ideal line: where a thin
// line lights the split pair r and r + 1, the band lights r - Above with the
// upper weight, the k - 1 rows after it with the full weight, and one more
// with the lower one. Its ends are clamped so that the whole band stays on
// the picture. All in 16.16 fixed point but Above and Full.
struct LineFit {
  int Above;  // whole rows (or columns) of the band before the pair: (k - 1) / 2
  int Full;   // rows (or columns) of full weight: k - 1
  int Low;    // the smallest coordinate an end may have, on either axis
  int XMax;   // the largest x, and y, an end may have
  int YMax;
};

struct PictureState {
  int Width;       // CurrentScreen's size, 0 x 0 without one
  int Height;
  int LineWeight;  // pixels across a line: Height / 480, at least 1, as bold as at 480 rows
  LineFit Lines;
  TileGrid* Tiles;  // the tiles of CurrentScreen that lines were drawn into since its last clear
  // Where the view meets the picture. The view's height fills the picture,
  // and so does its width on a 4:3 picture; a wider one shows more to each
  // side ("Hor+"), everything at the same place and size as in its central
  // 4:3 area. CentreX is Width / 2; ScaleX the pixels from the centre to the
  // edge of that 4:3 area, less one; Wide how far past it the view reaches
  // (x up to Wide * z; exactly 1 on a 4:3 picture).
  int CentreX;
  float ScaleX;
  float Wide;
};
extern PictureState Picture;

// One grid for each of the two pages a flip alternates between; the game
// draws into no more pictures than that at a time.
struct RenderTargetState {
  TileGrid Grids[2];
  BITMAP* GridPicture[2];  // the picture each grid was last sized for
  std::vector<int> Spans;  // a clear's workspace, kept to spare the heap each frame
};
extern RenderTargetState RenderTarget;

// Points drawing at picture (a page, its 4:3 sub-bitmap, or a memory bitmap
// in tests and tools) and fits the lines to its size; null draws nowhere.
// Whatever the picture holds is unknown: the next clear clears all of it.
void SetRenderTarget(BITMAP* picture);
// After a page flip: drawing moves to the other page's picture, whose lit
// tiles are still known from the last frame drawn there (when it is the one
// drawn before; any other picture is taken as SetRenderTarget takes it).
void FlipRenderTarget(BITMAP* picture);

void LockScreen();     // acquire_bitmap(CurrentScreen)
void ReleaseScreen();  // release_bitmap(CurrentScreen)
// Black all over: only the tiles lit since the last clear are cleared, the
// rest being black already (all of it when that is not known).
void ClearScreen();
