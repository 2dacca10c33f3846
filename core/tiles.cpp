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
