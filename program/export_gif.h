// --export: a replay, or one city of it, drawn with no window into an
// animated GIF, frame for frame as the window showed it at 50 frames a
// second. A black frame writes no pixels (a run of them is one dot held
// for as long), and a lit one only the rectangle where there is light.
#pragma once
#include <string>

#include "platform/gif_file.h"

struct BITMAP;

// Pages into a GIF in the game's palette.
class CGifFrames {
 public:
  bool Open(const std::string& path, int width, int height);
  bool Add(BITMAP* page, int delay);  // delay in hundredths of a second
  bool Finish();
  int Written() const { return Gif.Frames(); }  // frames in the file so far, black runs as one
  std::string Why;  // what failed

 private:
  bool WriteBlackRun();
  CGifFile Gif;
  int BlackDelay = 0;  // of the black frames since the last lit one, not written yet
  int BlackFrames = 0;
};

// city 0 is the whole game. 0 when the GIF is written; 1, with a message,
// when the replay cannot be read, never reaches the city, departs from its
// recording, or the file cannot be written.
int RunExport(const std::string& replayPath, const std::string& gifPath, int city, int width, int height);
