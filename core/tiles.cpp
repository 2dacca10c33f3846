/*
 * Sizes and clears a grid of lit tiles and turns one row of it into spans. A freshly sized grid
 * has All set, which makes MarkTiles return early, so marks are recorded only after ClearTileGrid.
 */
#include "core/tiles.h"

#include <algorithm>
#include <cstring>

void SizeTileGrid(TileGrid& grid, int width, int height) {
  // Rounds up so a partial tile gets a column: width 65 gives 2.
  grid.Columns = width > 0 ? (width + TileWidth - 1) / TileWidth : 0;
  grid.Rows = height > 0 ? (height + TileHeight - 1) / TileHeight : 0;
  grid.Lit.assign(static_cast<size_t>(grid.Columns) * grid.Rows, 0);
  grid.All = true;
}

void TileRowSpans(const TileGrid& now, const TileGrid* was, int row, std::vector<int>& spans) {
  spans.clear();
  const size_t start = static_cast<size_t>(row) * now.Columns;
  const unsigned char* a = now.Lit.data() + start;
  const unsigned char* b = was ? was->Lit.data() + start : nullptr;
  // Most rows are dark in both: found at the speed of the library's search.
  const size_t n = static_cast<size_t>(now.Columns);
  if (!std::memchr(a, 1, n) && (!b || !std::memchr(b, 1, n))) return;
  auto kind = [a, b](int c) { return a[c] | (b ? b[c] << 1 : 0); };
  for (int c = 0; c < now.Columns;) {
    const int k = kind(c);
    if (!k) {
      c++;
      continue;
    }
    int end = c + 1;
    while (end < now.Columns && kind(end) == k) end++;
    // Lit now as 1 1 0 and before as 0 1 1 gives {0,1,1}, {1,2,3}, {2,3,2}.
    spans.insert(spans.end(), {c, end, k});
    c = end;
  }
}

void ClearTileGrid(TileGrid& grid) {
  std::fill(grid.Lit.begin(), grid.Lit.end(), 0);
  grid.All = false;
}
