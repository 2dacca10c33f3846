#include "core/pixel_rows.h"

#include <cstring>

void ConvertRow(const unsigned char* from, const unsigned char* before, uint32_t* to, int count,
                const uint32_t (&pixels)[256]) {
  const uint32_t black = pixels[0];  // held here: a store to the row cannot change it
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, from + i, sizeof eight);
    if (before) {
      // Unchanged, most often black before and after: the memory of the
      // image, which another process may be reading, is left alone.
      uint64_t was;
      std::memcpy(&was, before + i, sizeof was);
      if (was == eight) continue;
    }
    if (eight == 0) {
      for (int k = 0; k < 8; k++) to[i + k] = black;
    } else {
      for (int k = 0; k < 8; k++) to[i + k] = pixels[from[i + k]];
    }
  }
  for (; i < count; i++) to[i] = pixels[from[i]];
}

bool LitBox(const unsigned char* const* rows, int width, int height, unsigned char mask, PixelBox& box) {
  box = {width, height, 0, 0};
  for (int y = 0; y < height; y++) {
    const unsigned char* row = rows[y];
    int x = 0;
    while (x < width && !(row[x] & mask)) x++;
    if (x == width) continue;
    int last = width - 1;
    while (!(row[last] & mask)) last--;
    if (x < box.Left) box.Left = x;
    if (last + 1 > box.Right) box.Right = last + 1;
    if (box.Top > y) box.Top = y;
    box.Bottom = y + 1;
  }
  return box.Bottom > 0;
}
