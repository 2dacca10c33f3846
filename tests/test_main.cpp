// Unit tests run without an X server: the library is started with the
// "none" system driver, pages are 8-bit memory bitmaps, and the tests write
// the key array themselves.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    fprintf(stderr, "cannot start the library without a system driver\n");
    return 1;
  }
  set_color_depth(8);
  return RUN_ALL_TESTS();
}
