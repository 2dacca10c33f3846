#include "program/export_gif.h"

#include <allegro.h>

#include <cstdio>

#include "core/pixel_rows.h"
#include "core/replay_file.h"
#include "platform/gif_file.h"
#include "program/headless.h"
#include "program/options.h"
#include "render/colour.h"
#include "screens/game_state.h"
#include "screens/replay.h"

namespace {

constexpr int FrameDelay = 2;  // hundredths of a second: 50 frames a second

struct ExportState {
  CGifFile Gif;
  int BlackFrames;  // drawn since the last lit one, not written yet
  std::string Why;
};

bool WriteBlackRun(ExportState& e) {
  if (e.BlackFrames == 0) return true;
  static const unsigned char black[1] = {0};
  const unsigned char* const rows[1] = {black};
  const bool ok = e.Gif.AddFrame(rows, 0, 0, 1, 1, FrameDelay * e.BlackFrames, &e.Why);
  e.BlackFrames = 0;
  return ok;
}

bool WriteFrame(ExportState& e, BITMAP* page) {
  PixelBox box;
  if (!LitBox(page->line, page->w, page->h, 63, box)) {
    e.BlackFrames++;
    return true;
  }
  return WriteBlackRun(e) && e.Gif.AddFrame(page->line, box.Left, box.Top, box.Right - box.Left,
                                                  box.Bottom - box.Top, FrameDelay, &e.Why);
}

}  // namespace

int RunExport(const std::string& replayPath, const std::string& gifPath, int city, int width, int height) {
  ReplayData replay;
  ExportState e;
  e.BlackFrames = 0;
  if (!ReadReplayOption(replayPath, replay, &e.Why)) {
    fprintf(stderr, "quarvex: %s\n", e.Why.c_str());
    return 1;
  }
  if (city > replay.CityReached) {
    fprintf(stderr, "quarvex: %s never reaches city %d; it ends in city %d\n", replayPath.c_str(), city,
            replay.CityReached);
    return 1;
  }
  if (!StartHeadless(replay, width, height, &e.Why)) {
    fprintf(stderr, "quarvex: %s\n", e.Why.c_str());
    return 1;
  }
  unsigned char palette[256][3];
  for (int i = 0; i < 256; i++) {  // the game's 6-bit levels, 63 as 255
    const RGB& c = GamePalette[i];
    palette[i][0] = static_cast<unsigned char>((c.r << 2) | (c.r >> 4));
    palette[i][1] = static_cast<unsigned char>((c.g << 2) | (c.g >> 4));
    palette[i][2] = static_cast<unsigned char>((c.b << 2) | (c.b >> 4));
  }
  BITMAP* page = HeadlessPage();
  bool ok = e.Gif.Open(gifPath, width, height, palette, &e.Why);
  // The first frame, drawn as the game began; then each iteration's while
  // the game plays (the last one draws the title it returns to).
  if (ok && (city == 0 || Round == city)) ok = WriteFrame(e, page);
  while (ok && HeadlessFrame() && ReplayPlaying())
    if (city == 0 || Round == city) ok = WriteFrame(e, page);
  std::string verdict;
  const bool asRecorded = StopHeadless(&verdict);
  if (ok && e.Gif.Frames() == 0 && e.BlackFrames == 0) {
    fprintf(stderr, "quarvex: %s never reaches city %d\n", replayPath.c_str(), city);
    return 1;  // the unfinished file goes with e
  }
  ok = ok && WriteBlackRun(e) && e.Gif.Finish(&e.Why);
  if (!ok) {
    fprintf(stderr, "quarvex: %s\n", e.Why.c_str());
    return 1;
  }
  printf("%d frames written to %s\n", e.Gif.Frames(), gifPath.c_str());
  if (asRecorded) return 0;
  fprintf(stderr, "quarvex: %s\n", verdict.c_str());
  return 1;
}
