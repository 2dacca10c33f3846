// The golden frames' files: a picture compared with its PNG in tests/golden,
// and on a difference the expected, actual and difference pictures kept in
// the build's golden-failures folder to look at.
#include "tests/golden.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "render/colour.h"

namespace {

// Black where both agree and are dark, the picture dimmed where they agree,
// magenta where only the expected frame is lit, yellow where only the actual
// one is, white where both are lit differently.
std::vector<unsigned char> Difference(const IndexedImage& expected, const IndexedImage& actual) {
  std::vector<unsigned char> rgb(expected.Pixels.size() * 3, 0);
  for (size_t i = 0; i < expected.Pixels.size(); i++) {
    unsigned char e = expected.Pixels[i], a = actual.Pixels[i];
    unsigned char* out = &rgb[i * 3];
    if (e == a) {
      out[0] = out[1] = out[2] = static_cast<unsigned char>((e & 63) * 2);
    } else if (a == 0) {
      out[0] = 255, out[2] = 255;
    } else if (e == 0) {
      out[0] = 255, out[1] = 255;
    } else {
      out[0] = out[1] = out[2] = 255;
    }
  }
  return rgb;
}

void KeepFailure(const char* name, const IndexedImage& expected, const IndexedImage& actual) {
  std::string dir = QUARVEX_BINARY_DIR "/golden-failures";
  mkdir(dir.c_str(), 0755);
  std::string base = dir + "/" + name;
  WriteIndexedPng(base + "-actual.png", actual, GamePalette);
  if (expected.Width == actual.Width && expected.Height == actual.Height) {
    WriteIndexedPng(base + "-expected.png", expected, GamePalette);
    WriteRgbPng(base + "-diff.png", actual.Width, actual.Height, Difference(expected, actual));
  }
  ADD_FAILURE() << "scene " << name << ": the frame differs from " << GoldenPath(name) << "; see " << base
                << "-expected.png, -actual.png and -diff.png";
}

}  // namespace

std::string GoldenPath(const char* name) { return std::string(QUARVEX_SOURCE_DIR "/tests/golden/") + name + ".png"; }

bool CheckGolden(const char* name, const IndexedImage& actual) {
  if (getenv("QUARVEX_UPDATE_GOLDEN")) {
    EXPECT_TRUE(WriteIndexedPng(GoldenPath(name), actual, GamePalette)) << GoldenPath(name);
    return false;  // rewriting compares nothing: the caller says so where it cannot be missed
  }
  IndexedImage expected;
  std::string why;
  if (!ReadIndexedPng(GoldenPath(name), expected, why)) {
    ADD_FAILURE() << "scene " << name << ": " << why << " (tools/update_golden.sh makes it)";
    KeepFailure(name, expected, actual);
  } else if (expected.Width != actual.Width || expected.Height != actual.Height || expected.Pixels != actual.Pixels) {
    KeepFailure(name, expected, actual);
  }
  return true;
}
