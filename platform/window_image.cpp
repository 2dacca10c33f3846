/*
 * Converts an 8-bit page into the 32-bit image behind the window and has areas of it shown. A
 * frame starts with HoldWindowImage, which checks the image, rebuilds the pixel table from the
 * current palette and takes the library's X lock. Conversion and showing then work from that
 * shared state, and ReleaseWindowImage ends the frame. Release may follow only a hold that
 * returned true, since a refused one takes no lock.
 */
#include "platform/window_image.h"

#include <cstring>

#include <allegro.h>
#include <xalleg.h>

WindowImageState WindowImage;

namespace {

// A mask of 0xFF0000 gives 16; one that is not a whole aligned byte, such as 0xF800, gives -1,
// which HoldWindowImage refuses.
int ShiftOfByte(unsigned long mask) {
  for (int shift = 0; shift <= 24; shift += 8)
    if (mask == 0xFFul << shift) return shift;
  return -1;
}
}  // namespace

void MakeWindowPixels(const RGB* palette, PixelLayout layout, uint32_t (&pixels)[256]) {
  // The top two bits repeated below the six: 0 stays 0 and 63 becomes 255.
  auto widen = [](unsigned char v) { return uint32_t((v << 2) | ((v & 0x30) >> 4)); };
  for (int i = 0; i < 256; i++)
    pixels[i] = widen(palette[i].r) << layout.RedShift | widen(palette[i].g) << layout.GreenShift |
                widen(palette[i].b) << layout.BlueShift;
}

namespace {
// The image that X shows in the window, when it has the one layout this
// file writes.
bool LibraryImage(WindowImageTarget& target) {
  if (!gfx_driver || (gfx_driver->id != GFX_XWINDOWS && gfx_driver->id != GFX_XWINDOWS_FULLSCREEN)) return false;
  XImage* image = _xwin.ximage;
  if (!image || !image->data || _xwin.matching_formats || !_xwin_window_redrawer) return false;
  // Page and image coordinates are taken as equal, which a scrolled screen would break.
  if (bitmap_color_depth(screen) != 8 || _xwin.scroll_x || _xwin.scroll_y) return false;
  const bool littleEndianHost = [] {
    const uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
  }();
  // Pixels are stored as whole uint32_t values, so the image's byte order has to be the host's.
  if (image->bits_per_pixel != 32 || image->byte_order != (littleEndianHost ? LSBFirst : MSBFirst)) return false;
  target = {reinterpret_cast<unsigned char*>(image->data),
            image->bytes_per_line,
            image->width,
            image->height,
            {ShiftOfByte(image->red_mask), ShiftOfByte(image->green_mask), ShiftOfByte(image->blue_mask)},
            _xwin_window_redrawer};
  return true;
}
}  // namespace

void SetWindowImageForTests(const WindowImageTarget* target) {
  WindowImage.ForTests = target != nullptr;
  if (target) WindowImage.Target = *target;
}

bool HoldWindowImage(int pageWidth, int pageHeight) {
  WindowImageTarget& t = WindowImage.Target;
  if (!WindowImage.ForTests && !LibraryImage(t)) return false;
  // A larger image is accepted; its top left part takes the page.
  if (t.Width < pageWidth || t.Height < pageHeight) return false;
  if (t.Layout.RedShift < 0 || t.Layout.GreenShift < 0 || t.Layout.BlueShift < 0) return false;
  PALETTE palette;
  get_palette(palette);
  uint32_t pixels[256];
  MakeWindowPixels(palette, t.Layout, pixels);
  // Refused frames return before this, so the comparison is with the last frame held.
  WindowImage.PixelsChanged = std::memcmp(pixels, WindowImage.Pixels, sizeof pixels) != 0;
  std::memcpy(WindowImage.Pixels, pixels, sizeof pixels);
  WindowImage.Width = pageWidth;
  WindowImage.Height = pageHeight;
  // The library's X thread puts this image on the window too, after an expose.
  if (!WindowImage.ForTests) XLOCK();
  return true;
}

bool WindowImageRecoloured() { return WindowImage.PixelsChanged; }

void ReleaseWindowImage() {
  // ForTests must be as it was at the hold, or lock and unlock no longer pair.
  if (!WindowImage.ForTests) XUNLOCK();
}

namespace {
// Clips an area to the page; false when nothing of it is left.
bool ClipToPage(int& x, int& y, int& width, int& height) {
  // The width is reduced before x is reset: x = -3 with width 10 becomes x = 0 with width 7.
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  if (x + width > WindowImage.Width) width = WindowImage.Width - x;
  if (y + height > WindowImage.Height) height = WindowImage.Height - y;
  return width > 0 && height > 0;
}
}  // namespace

void ConvertToWindow(BITMAP* page, BITMAP* before, int x, int y, int width, int height) {
  if (!ClipToPage(x, y, width, height)) return;
  if (WindowImage.PixelsChanged) before = nullptr;  // the image holds other colours
  const WindowImageTarget& t = WindowImage.Target;
  // BytesPerLine is in bytes, so the row offset is added before the cast and x, in pixels, after
  // it.
  for (int row = y; row < y + height; row++)
    ConvertRow(page->line[row] + x, before ? before->line[row] + x : nullptr,
               reinterpret_cast<uint32_t*>(t.Data + static_cast<size_t>(row) * t.BytesPerLine) + x, width,
               WindowImage.Pixels);
}

void PutOnWindow(int x, int y, int width, int height) {
  if (ClipToPage(x, y, width, height)) WindowImage.Target.Put(x, y, width, height);
}
