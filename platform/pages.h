// The pages frames are drawn into, in one of two arrangements: page flipping
// with two video bitmaps when the driver can make them, otherwise a memory
// back page copied to the screen each frame. Which one a mode gets is
// decided only by that. Copying, drawing alternates between two memory
// pages when there is memory for both, so that the page copied last says
// what the window holds already. A page that is not 4:3 is drawn through its picture,
// the largest centred 4:3 sub-bitmap; the bars around it stay black from the
// clear when the pages are made, because nothing else ever writes them.
#pragma once
#include <vector>

#include "core/tiles.h"

struct BITMAP;

// Page flipping: both video pages, [0] the back page. Copy mode: [1] null.
extern BITMAP* Pages[2];

struct PageState {
  int Width;             // the mode's size (SCREEN_W x SCREEN_H), 0 without a mode
  int Height;
  BITMAP* Sent;          // copy mode: the memory page copied last, or null when one page does
  BITMAP* Pictures[2];   // the 4:3 areas of the back page and the other (Pages[1] or Sent)
                         // when a page is not 4:3, else null
  int PictureX;          // where the picture lies on the page
  int PictureY;
  // Copy mode: the tiles lit in the frame last copied; the whole page is
  // copied until a first copy.
  bool CopiedAll;
  TileGrid Copied;
  std::vector<int> Spans;  // the copy's workspace, kept to spare the heap each frame
  bool WholeWhenWider;     // a page wider than 4:3 is drawn whole (its view widens), not its 4:3 area
};
extern PageState PageLayout;

// Sets the mode and makes its pages, cleared: true when there is somewhere to
// draw. On failure no page is left.
bool OpenPages(int width, int height, bool fullScreen);
void ClosePages();     // destroys every page; the mode stays; harmless twice
// Shows the page just drawn: a flip, or a copy of the tiles of its picture
// that are lit in drawn (what this frame lit) or were lit in the frame
// copied before; everything else is black on both already. True when the
// next frame goes to the other page.
bool ShowBackPage(const TileGrid& drawn);
BITMAP* BackPicture(); // where the next frame goes: the back page's picture; null without pages
// Changes WholeWhenWider; pages already made are cleared and get their
// pictures again (no mode change): BackPicture is then where to draw.
void SetWholeWhenWider(bool whole);

// The picture area of a page: the whole page when it is 4:3, else the
// largest centred 4:3 area (bars left and right, or above and below).
void PictureArea(int pageWidth, int pageHeight, int& x, int& y, int& width, int& height);
