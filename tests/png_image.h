// PNG files for the picture tests, through libpng. Pages are kept as 8-bit
// palette images, so the file holds the exact pixel bytes and still opens as
// a picture in any viewer.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

struct IndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels;  // row after row, one byte a pixel
};

// The page's bytes with the given palette (6-bit components, as the library's).
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, const PALETTE palette);
// False, with a reason, when the file is missing or not an 8-bit palette image.
bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string& why);
// Red, green and blue bytes per pixel.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);

IndexedImage ImageOfPage(BITMAP* page);
