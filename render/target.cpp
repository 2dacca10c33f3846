#include "render/target.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <vector>

RenderTargetState RenderTarget = {{{0, 0, true, {}}, {0, 0, true, {}}}, {nullptr, nullptr}, {}};
BITMAP* CurrentScreen;
PictureState Picture = {0, 0, 1, {0, 0, 65536, 0, 0}, &RenderTarget.Grids[0], 0, -1.0f, 1.0f};

static void Aim(BITMAP* picture, bool known) {
  CurrentScreen = picture;
  PictureState& p = Picture;
  // A flip brings back the page drawn before, whose grid is the one not in
  // use now; it is kept when that is this picture's. Anything else starts
  // from a grid of unknown contents.
  const int slot = p.Tiles == &RenderTarget.Grids[0] ? 1 : 0;
  p.Width = picture ? picture->w : 0;
  p.Height = picture ? picture->h : 0;
  if (!known || RenderTarget.GridPicture[slot] != picture) SizeTileGrid(RenderTarget.Grids[slot], p.Width, p.Height);
  RenderTarget.GridPicture[slot] = picture;
  p.Tiles = &RenderTarget.Grids[slot];
  p.LineWeight = p.Height / 480 > 1 ? p.Height / 480 : 1;
  // A picture wider than 4:3 widens the view; any other is seen whole.
  const int hw = p.Width >> 1;
  const int areaHalf = p.Width * 3 > p.Height * 4 ? (p.Height * 4 / 3) >> 1 : hw;
  p.CentreX = hw;
  p.ScaleX = static_cast<float>(areaHalf - 1);
  p.Wide = areaHalf == hw ? 1.0f : static_cast<float>(hw - 1) / p.ScaleX;
  // The band reaches Above rows before the pair and the rest after it, and
  // the pair itself needs a row or column after its first.
  const int above = (p.LineWeight - 1) / 2, full = p.LineWeight - 1;
  const int below = full - above;
  const int one = 65536;  // 1.0 in 16.16
  p.Lines = {above, full, (1 + above) * one, (p.Width - 2 - below) * one, (p.Height - 2 - below) * one};
}

void SetRenderTarget(BITMAP* picture) {
  // A new mode or a new picture area: neither grid says anything of the
  // pages now, whatever their addresses (a freed page's is often the new
  // one's, at another size).
  RenderTarget.GridPicture[0] = RenderTarget.GridPicture[1] = nullptr;
  Aim(picture, false);
}
void FlipRenderTarget(BITMAP* picture) { Aim(picture, true); }

void LockScreen() { acquire_bitmap(CurrentScreen); }
void ReleaseScreen() { release_bitmap(CurrentScreen); }
void ClearScreen() {
  TileGrid& grid = *Picture.Tiles;
  if (grid.All) {
    clear_bitmap(CurrentScreen);
  } else {
    // Each run of lit tiles along a row of tiles, one stretch of each pixel
    // row, written straight into a memory picture.
    const bool memory = is_memory_bitmap(CurrentScreen);
    for (int r = 0; r < grid.Rows; r++) {
      TileRowSpans(grid, nullptr, r, RenderTarget.Spans);
      const int y0 = r * TileHeight, y1 = std::min(y0 + TileHeight, Picture.Height) - 1;
      for (size_t i = 0; i < RenderTarget.Spans.size(); i += 3) {
        const int x0 = RenderTarget.Spans[i] * TileWidth, x1 = std::min(RenderTarget.Spans[i + 1] * TileWidth, Picture.Width) - 1;
        if (memory) {
          for (int y = y0; y <= y1; y++) memset(CurrentScreen->line[y] + x0, 0, static_cast<size_t>(x1 - x0 + 1));
        } else {
          rectfill(CurrentScreen, x0, y0, x1, y1, 0);
        }
      }
    }
  }
  ClearTileGrid(grid);
}
