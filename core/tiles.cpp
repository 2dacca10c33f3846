#include "core/tiles.h"

#include <algorithm>

void SizeTileGrid(TileGrid& grid, int width, int height) {
  grid.Columns = width > 0 ? (width + TileWidth - 1) / TileWidth : 0;
  grid.Rows = height > 0 ? (height + TileHeight - 1) / TileHeight : 0;
  grid.Lit.assign(static_cast<size_t>(grid.Columns) * grid.Rows, 0);
  grid.All = true;
}

void ClearTileGrid(TileGrid& grid) {
  std::fill(grid.Lit.begin(), grid.Lit.end(), 0);
  grid.All = false;
}

void MarkTiles(TileGrid& grid, int x0, int y0, int x1, int y1) {
  if (grid.All || grid.Columns == 0 || x1 < 0 || y1 < 0) return;
  const int c0 = std::max(x0, 0) / TileWidth, c1 = std::min(x1 / TileWidth, grid.Columns - 1);
  const int r0 = std::max(y0, 0) / TileHeight, r1 = std::min(y1 / TileHeight, grid.Rows - 1);
  for (int r = r0; r <= r1; r++) {
    unsigned char* row = grid.Lit.data() + static_cast<size_t>(r) * grid.Columns;
    for (int c = c0; c <= c1; c++) row[c] = 1;
  }
}
