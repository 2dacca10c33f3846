/*
 * Feeds pages to a GIF writer, holding back black ones as a summed delay until a lit page or
 * Finish writes them as one frame. GamePalette must be filled before Open, which copies it.
 * Without Finish, a black run at the end is lost.
 */
#include "render/gif_frames.h"

#include <allegro.h>

#include "core/pixel_rows.h"
#include "render/colour.h"

bool CGifFrames::Open(const std::string& path, int width, int height, long long limit) {
  Gif.Limit = limit;
  unsigned char palette[256][3];
  for (int i = 0; i < 256; i++) {  // the game's 6-bit levels, 63 as 255
    const RGB& c = GamePalette[i];
    // The top bits refill the low two: 32 becomes 130.
    palette[i][0] = static_cast<unsigned char>((c.r << 2) | (c.r >> 4));
    palette[i][1] = static_cast<unsigned char>((c.g << 2) | (c.g >> 4));
    palette[i][2] = static_cast<unsigned char>((c.b << 2) | (c.b >> 4));
  }
  return Gif.Open(path, width, height, palette, &Why);
}

bool CGifFrames::WriteBlackRun() {
  if (BlackFrames == 0) return true;
  static const unsigned char black[1] = {0};
  const unsigned char* const rows[1] = {black};
  const bool ok = Gif.AddFrame(rows, 0, 0, 1, 1, BlackDelay, &Why);
  // Cleared even on failure, so a later call does not write this run again.
  BlackFrames = BlackDelay = 0;
  return ok;
}

bool CGifFrames::Add(BITMAP* page, int delay) {
  PixelBox box;
  if (!LitBox(page->line, page->w, page->h, 63, box)) {
    BlackFrames++;
    BlackDelay += delay;
    return true;
  }
  // The held run goes first to keep the frames in order; if it fails, the page is not written.
  return WriteBlackRun() &&
         Gif.AddFrame(page->line, box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, delay, &Why);
}

bool CGifFrames::Finish() { return WriteBlackRun() && Gif.Finish(&Why); }
