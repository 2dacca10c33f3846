// The library calls that change what the monitor shows, or ask about it: the
// mode, the video pages, the flip, the palette and the desktop's size. They
// sit behind one table so that the display rules can be tested without a
// video driver; the game never changes it.
#pragma once

struct BITMAP;
struct RGB;

struct VideoCalls {
  int (*SetMode)(int card, int width, int height);  // set_gfx_mode(card, width, height, 0, 0)
  int (*ModeWidth)();                               // SCREEN_W of the mode set
  int (*ModeHeight)();                              // SCREEN_H
  BITMAP* (*CreatePage)(int width, int height);     // create_video_bitmap
  void (*ShowPage)(BITMAP* page);                   // show_video_bitmap
  void (*ApplyPalette)(const RGB* palette);         // set_palette
  int (*DesktopSize)(int* width, int* height);      // get_desktop_resolution: 0 when known
};

extern VideoCalls Video;
extern const VideoCalls LibraryVideo;  // the library's own calls, what Video starts as
