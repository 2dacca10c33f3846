/*
 * Saves and loads 8-bit PNG files through libpng, and copies a page's pixels into the same
 * in-memory image form. Both writers share one routine and differ only in colour type, bytes per
 * pixel and palette. Pixels lie row after row from the top with no padding, which the writers rely
 * on without checking the buffer's size. Failure comes back as false, and the reader adds a
 * sentence saying why.
 */
#include "tests/png_image.h"

#include <png.h>

#include <cstdio>

namespace {

// Writes rows with the classic interface; palette is null for RGB.
bool WritePng(const std::string& path, int width, int height, int colourType, const unsigned char* data,
              int bytesPerPixel, const PALETTE palette) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports later errors by jumping back here, so this branch cleans up for every call
  // below. The null test comes first because setjmp needs a valid png.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[PNG_MAX_PALETTE_LENGTH];
  if (palette) {
    for (int i = 0; i < 256; i++) {  // 6-bit to 8-bit, 63 -> 255
      // Repeating the top two bits at the bottom spreads the values over the full range: 32 gives
      // 128 | 2 = 130, where a shift alone would stop at 252.
      colours[i].red = static_cast<png_byte>((palette[i].r << 2) | (palette[i].r >> 4));
      colours[i].green = static_cast<png_byte>((palette[i].g << 2) | (palette[i].g >> 4));
      colours[i].blue = static_cast<png_byte>((palette[i].b << 2) | (palette[i].b >> 4));
    }
    png_set_PLTE(png, info, colours, 256);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; y++)
    png_write_row(png, const_cast<png_bytep>(data + static_cast<size_t>(y) * width * bytesPerPixel));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a full disk can show up first here.
  return fclose(f) == 0;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, const PALETTE palette) {
  return WritePng(path, image.Width, image.Height, PNG_COLOR_TYPE_PALETTE, image.Pixels.data(), 1, palette);
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
  return WritePng(path, width, height, PNG_COLOR_TYPE_RGB, rgb.data(), 3, nullptr);
}

bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string& why) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot open " + path;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    why = "not a readable PNG: " + path;
    return false;
  }
  png_init_io(png, f);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  // At 8 bits each pixel is one byte, which the row copy below depends on; smaller depths pack
  // several pixels into a byte.
  bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  if (ok) {
    image.Width = static_cast<int>(png_get_image_width(png, info));
    image.Height = static_cast<int>(png_get_image_height(png, info));
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height);
    // The rows belong to libpng's structures, so they are copied out before those are destroyed.
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < image.Height; y++)
      std::copy(rows[y], rows[y] + image.Width, image.Pixels.begin() + static_cast<size_t>(y) * image.Width);
  } else {
    why = path + " is not an 8-bit palette image";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  return ok;
}

IndexedImage ImageOfPage(BITMAP* page) {
  IndexedImage image;
  image.Width = page->w;
  image.Height = page->h;
  image.Pixels.resize(static_cast<size_t>(page->w) * page->h);
  // Goes through the line pointers, so the bitmap's rows need not be adjacent; copying w bytes a
  // row takes an 8-bit page.
  for (int y = 0; y < page->h; y++)
    std::copy(page->line[y], page->line[y] + page->w, image.Pixels.begin() + static_cast<size_t>(y) * page->w);
  return image;
}
