// A row of an 8-bit picture as 32-bit pixels, through a table of the 256
// pixel values. Most of a picture is black, so black goes eight at a time,
// and where the row it was last written from is known, only the pixels
// that changed are written.
#pragma once
#include <cstdint>

// With before (what the row held when to was last written from it, or
// null), only the pixels that changed are written.
void ConvertRow(const unsigned char* from, const unsigned char* before, uint32_t* to, int count,
                const uint32_t (&pixels)[256]);

// The smallest rectangle of an 8-bit picture holding every pixel whose value
// has a bit of mask set (in the game's pixels, 63: any light at all), as
// left, top and one past its right and bottom. False when there is none.
struct PixelBox {
  int Left, Top, Right, Bottom;
};
bool LitBox(const unsigned char* const* rows, int width, int height, unsigned char mask, PixelBox& box);
