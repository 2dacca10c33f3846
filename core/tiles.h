// The picture cut into tiles, and which of them lines were drawn into. A
// frame clears only the tiles the last frame on that page lit, and the
// window is sent only the tiles lit now or in the frame before: most of a
// frame is black, and at big sizes clearing and copying whole pages costs
// far more than drawing.
#pragma once
#include <cstddef>
#include <vector>

constexpr int TileWidth = 64;   // pixels
constexpr int TileHeight = 8;   // rows

struct TileGrid {
  int Columns;
  int Rows;
  bool All;                        // every tile counts as lit: the contents are not known
  std::vector<unsigned char> Lit;  // Columns x Rows, row after row; 1 where lit
};

// A grid for a picture of this size, every tile counted as lit.
void SizeTileGrid(TileGrid& grid, int width, int height);
// No tile lit: the picture is known to be black.
void ClearTileGrid(TileGrid& grid);
// The tiles holding the pixels from x0 to x1 on the rows from y0 to y1
// (inclusive, clipped to the picture) are lit. Inline: the rasteriser calls
// it for every line it draws.
inline void MarkTiles(TileGrid& grid, int x0, int y0, int x1, int y1) {
  if (grid.All || grid.Columns == 0 || x1 < 0 || y1 < 0) return;
  const int c0 = (x0 > 0 ? x0 : 0) / TileWidth, r0 = (y0 > 0 ? y0 : 0) / TileHeight;
  const int c1 = x1 / TileWidth < grid.Columns ? x1 / TileWidth : grid.Columns - 1;
  const int r1 = y1 / TileHeight < grid.Rows ? y1 / TileHeight : grid.Rows - 1;
  for (int r = r0; r <= r1; r++) {
    unsigned char* row = grid.Lit.data() + static_cast<size_t>(r) * grid.Columns;
    for (int c = c0; c <= c1; c++) row[c] = 1;
  }
}
inline bool TileLit(const TileGrid& grid, int column, int row) {
  return grid.All || grid.Lit[static_cast<size_t>(row) * grid.Columns + column] != 0;
}

// The stretches of one row of tiles lit in now or in was (a grid of the
// same size, or null), neither of them All: three numbers each, the first
// tile, one past the last, and what lit it (1 now only, 2 was only, 3
// both); a stretch ends where that changes. spans is refilled.
void TileRowSpans(const TileGrid& now, const TileGrid* was, int row, std::vector<int>& spans);
