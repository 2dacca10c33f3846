// Screenshot naming beside the executable and the display keys' flag rules
// (with no graphics driver every mode fails, which is the fallback path).
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/display.h"
#include "tests/test_support.h"

namespace {

void Touch(const std::string& path) { WriteBytes(path, {0}); }

TEST(Screenshot, TakesTheFirstFreeNumberBesideTheExecutable) {
  TempDir dir;
  std::string exe = dir.File("quarvex");
  char path[512];
  ScreenshotPath(exe.c_str(), path, sizeof path);
  EXPECT_EQ(std::string(path), dir.File("shot0000.bmp"));
  Touch(dir.File("shot0000.bmp"));
  Touch(dir.File("shot0001.bmp"));
  Touch(dir.File("shot0003.bmp"));
  ScreenshotPath(exe.c_str(), path, sizeof path);
  EXPECT_EQ(std::string(path), dir.File("shot0002.bmp"));
}

TEST(Screenshot, OverwritesShot9999WhenAllAreTaken) {
  TempDir dir;
  for (int i = 0; i <= 9999; i++) {
    char name[16];
    snprintf(name, sizeof name, "shot%04d.bmp", i);
    Touch(dir.File(name));
  }
  char path[512];
  ScreenshotPath(dir.File("quarvex").c_str(), path, sizeof path);
  EXPECT_EQ(std::string(path), dir.File("shot9999.bmp"));
}

TEST(DisplayKeys, F2InAWindowDoesNothing) {
  FullScreen = false;
  HighResolution = false;
  EXPECT_TRUE(HandleDisplayKeys(true, false));
  EXPECT_FALSE(FullScreen);
  EXPECT_FALSE(HighResolution);
}

TEST(DisplayKeys, NoKeysNoChange) {
  FullScreen = true;
  HighResolution = true;
  EXPECT_TRUE(HandleDisplayKeys(false, false));
  EXPECT_TRUE(FullScreen);
  EXPECT_TRUE(HighResolution);
}

TEST(DisplayKeys, AFailedModeFallsBackAndKeepsHighResolution) {
  // No driver can set any mode here: full screen is cleared, the
  // high-resolution flag survives, and the failure is reported.
  FullScreen = false;
  HighResolution = true;
  EXPECT_FALSE(HandleDisplayKeys(false, true));
  EXPECT_FALSE(FullScreen);
  EXPECT_TRUE(HighResolution);
  EXPECT_EQ(Pages[0], nullptr);
}

TEST(DisplayKeys, F2AndEnterTogetherInFullScreenOnlyToggleResolution) {
  FullScreen = true;
  HighResolution = false;
  HandleDisplayKeys(true, true);
  // F2 acted, so Enter did not toggle full screen; the failed mode set then
  // cleared it through the fallback, but the resolution flag changed.
  EXPECT_TRUE(HighResolution);
}

}  // namespace
