// The game's pages into an animated GIF, in the game's palette: a black
// page writes no pixels (a run of them is one dot held for as long), and a
// lit one only the rectangle where there is light.
#pragma once
#include <string>

#include "platform/gif_file.h"

struct BITMAP;

class CGifFrames {
 public:
  bool Open(const std::string& path, int width, int height, long long limit = 0);  // limit: CGifFile's
  bool Add(BITMAP* page, int delay);  // delay in hundredths of a second
  bool Finish();
  int Written() const { return Gif.Frames(); }  // frames in the file so far, black runs as one
  long long Bytes() const { return Gif.Bytes(); }
  std::string Why;  // what failed

 private:
  bool WriteBlackRun();
  CGifFile Gif;
  int BlackDelay = 0;  // of the black frames since the last lit one, not written yet
  int BlackFrames = 0;
};

