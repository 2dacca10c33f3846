/*
 * Wraps the library's display functions and macros as plain functions, so that their addresses can
 * fill a constant table and the replaceable copy of it that callers go through.
 */
#include "platform/video.h"

#include <allegro.h>

static int LibrarySetMode(int card, int width, int height) { return set_gfx_mode(card, width, height, 0, 0); }
// SCREEN_W is a macro, so it is read again at each call and follows the latest mode.
static int LibraryModeWidth() { return SCREEN_W; }
static int LibraryModeHeight() { return SCREEN_H; }
static BITMAP* LibraryCreatePage(int width, int height) { return create_video_bitmap(width, height); }
static void LibraryShowPage(BITMAP* page) { show_video_bitmap(page); }
static void LibraryApplyPalette(const RGB* palette) { set_palette(palette); }
static int LibraryDesktopSize(int* width, int* height) { return get_desktop_resolution(width, height); }

// The entries follow the field order of VideoCalls; width and height have the same type, so
// swapping them would still compile.
const VideoCalls LibraryVideo = {LibrarySetMode,    LibraryModeWidth, LibraryModeHeight,  LibraryCreatePage,
                                 LibraryShowPage,   LibraryApplyPalette, LibraryDesktopSize};
VideoCalls Video = LibraryVideo;
