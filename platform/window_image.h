// The window's own picture, written straight from a page. The library sends
// an 8-bit page to a true-colour window in two passes: a copy into its own
// 8-bit screen, then a conversion of that into the X image it puts on the
// window. On big screens those two passes were most of the game's time, so
// where the window's image has the one common layout (32 bits a pixel,
// 8 bits a colour) the game converts its page into that image itself, in
// one pass that skips black quickly, and lets the library put it on the
// window as ever. Anywhere else, the library's own copy.
#pragma once
#include <cstdint>

#include "core/pixel_rows.h"

struct BITMAP;
struct RGB;

// Where each colour's 8 bits lie in a window pixel.
struct PixelLayout {
  int RedShift;
  int GreenShift;
  int BlueShift;
};

// The window pixel of every palette entry, each 6-bit channel widened to 8
// bits exactly as the library widens it, so a picture sent either way is the
// same to the last bit.
void MakeWindowPixels(const RGB* palette, PixelLayout layout, uint32_t (&pixels)[256]);

// An image of the window's pixels: where it lies, and what shows an area
// of it on the window.
struct WindowImageTarget {
  unsigned char* Data;
  int BytesPerLine;
  int Width;
  int Height;
  PixelLayout Layout;
  void (*Put)(int x, int y, int width, int height);
};
// What sending the page into the window's image keeps between frames.
struct WindowImageState {
  uint32_t Pixels[256];  // the palette as the window's pixels, for this frame
  bool PixelsChanged;    // since the frame before: the image is in other colours
  int Width;             // the page's size, which the window's image covers
  int Height;
  WindowImageTarget Target;
  bool ForTests;         // Target is the tests' own, not the library's
};
extern WindowImageState WindowImage;

// Tests: an image of their own in place of the X window's; null for the
// window's again.

void SetWindowImageForTests(const WindowImageTarget* target);

// Whether this frame's copy can go straight into the window's image: an
// X window whose image has the layout above, the same size as the page.
// It also takes the palette the window shows now. When it says yes, the
// image is held from the library's X thread (which puts it on the window
// after an expose) until ReleaseWindowImage.
bool HoldWindowImage(int pageWidth, int pageHeight);
void ReleaseWindowImage();
// While held: the palette changed since the image was last written, so all
// of the image is to be converted again.
bool WindowImageRecoloured();
// Converts an area of the page into the window's image, clipped to the
// page; PutOnWindow then shows an area of that image, clipped the same way.
// Only while the image is held. before, when not null, is the page the image
// was last written from all over, in the palette of now: only the pixels
// that differ from it are written.
void ConvertToWindow(BITMAP* page, BITMAP* before, int x, int y, int width, int height);
void PutOnWindow(int x, int y, int width, int height);
