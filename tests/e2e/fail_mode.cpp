// Preloaded into the game by a robustness case: the library can set no
// display mode at all, whatever is asked, as on a display it cannot use.
#include <allegro.h>

extern "C" int set_gfx_mode(int card, int width, int height, int virtualWidth, int virtualHeight) {
  ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "no mode can be set here");
  return -1;
}
