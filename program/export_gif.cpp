#include "program/export_gif.h"

#include <allegro.h>

#include <sys/stat.h>

#include <cstdio>

#include "game/game_state.h"
#include "program/command_line.h"
#include "program/headless.h"
#include "program/replay.h"
#include "render/gif_frames.h"
#include "saves/replay_file.h"
#include "screens/content_stack.h"

namespace {

constexpr int FrameDelay = 2;  // hundredths of a second: 50 frames a second
constexpr int LastFrameDelay = 200;

}  // namespace

std::string ExportSizeNotice(size_t frames, int width, int height) {
  // A frame of play comes to about a twenty-fifth of a byte a pixel; three
  // times that for the whole timeline is more than any real game writes.
  const double likely = 3.0 / 25.0 * static_cast<double>(frames) * width * height;
  if (likely <= static_cast<double>(MaxExportBytes)) return "";
  char text[160];
  snprintf(text, sizeof text, "%zu frames at %d x %d may make more than the %lld MB an export writes; it stops there",
           frames, width, height, MaxExportBytes / (1024 * 1024));
  return text;
}

int RunExport(const std::string& replayPath, const std::string& gifPath, int city, int width, int height) {
  ReplayData replay;
  std::string why;
  if (!ReadReplayOption(replayPath, replay, &why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  struct stat in, out;
  if (stat(replayPath.c_str(), &in) == 0 && stat(gifPath.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino) {
    fprintf(stderr, "quarvex: %s is the replay itself: it is left as it is\n", gifPath.c_str());
    return 1;
  }
  if (city > replay.CityReached) {
    fprintf(stderr, "quarvex: %s never reaches city %d; it ends in city %d\n", replayPath.c_str(), city,
            replay.CityReached);
    return 1;
  }
  if (!StartHeadless(replay, width, height, &why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  const std::string notice = ExportSizeNotice(replay.Timeline.size(), width, height);
  if (!notice.empty()) fprintf(stderr, "quarvex: %s\n", notice.c_str());
  CGifFrames gif;
  BITMAP* page = HeadlessPage();
  bool ok = gif.Open(gifPath, width, height, MaxExportBytes);
  // The first frame, drawn as the game began; then each iteration's while
  // the game plays. The last draws what the game returned to: "Game Over"
  // (the one screen a replay leaves above the title), held for two seconds
  // before the GIF starts again, or the title, which is not the game's.
  if (ok && (city == 0 || Round == city)) ok = gif.Add(page, FrameDelay);
  while (ok && HeadlessFrame()) {
    const bool last = !ReplayPlaying();
    if ((city == 0 || Round == city) && (!last || ContentPointer > 0))
      ok = gif.Add(page, last ? LastFrameDelay : FrameDelay);
  }
  std::string verdict;
  const bool asRecorded = StopHeadless(&verdict);
  ok = ok && gif.Finish();
  if (!ok) {
    fprintf(stderr, "quarvex: %s\n", gif.Why.c_str());
    return 1;
  }
  printf("%d frames written to %s\n", gif.Written(), gifPath.c_str());
  if (asRecorded) return 0;
  fprintf(stderr, "quarvex: %s\n", verdict.c_str());
  return 1;
}
