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
// (inclusive, clipped to the picture) are lit.
void MarkTiles(TileGrid& grid, int x0, int y0, int x1, int y1);
inline bool TileLit(const TileGrid& grid, int column, int row) {
  return grid.All || grid.Lit[static_cast<size_t>(row) * grid.Columns + column] != 0;
}
