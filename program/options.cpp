/*
 * Reads the command line, loads a replay for an option, and times that replay through the real
 * game loop. ParseOptions only picks a mode and passes the path on unopened; ReadReplayOption
 * reads and decodes it. RunTimeDemo sets up the shared state the loop relies on (content stack,
 * timer, render target, pacing), then drives RunIteration until the replay ends.
 */
#include "program/options.h"

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/frame_counter.h"
#include "core/replay_file.h"
#include "platform/file_read.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "screens/replay.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "world/background.h"
#include "world/buildings.h"

// The second argument is taken as the path whatever it looks like: --replay --timedemo names a
// file called --timedemo.
Options ParseOptions(int argc, const char* const* argv) {
  if (argc <= 1) return {PlayTheGame, "", ""};
  const std::string option = argv[1];
  if (option != "--replay" && option != "--timedemo") return {UsageError, "", "unknown option " + option};
  if (argc < 3) return {UsageError, "", option + " needs a replay file"};
  if (argc > 3) return {UsageError, "", std::string("unexpected ") + argv[3]};
  return {option == "--replay" ? ReplayInWindow : TimeDemo, argv[2], ""};
}

bool ReadReplayOption(const std::string& path, ReplayData& replay, std::string* why) {
  std::vector<unsigned char> bytes;
  const ReadFileStatus status = ReadRegularFileOrSay(path.c_str(), MaxReplayBytes, false, bytes, why);
  if (status == FileMissing) Say(why, path + " does not exist");
  if (status != FileRead) return false;
  std::string problem;
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, &problem)) {
    Say(why, path + ": " + problem);
    return false;
  }
  return true;
}

// Stands in for the loop's rest, so even a paused iteration's 20 ms wait costs nothing.
static void NoSleep(unsigned int) {}

int RunTimeDemo(const std::string& path) {
  ReplayData replay;
  std::string why;
  if (!ReadReplayOption(path, replay, &why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    fprintf(stderr, "quarvex: the library cannot start\n");
    return 1;
  }
  // Must precede create_bitmap, which uses the current depth.
  set_color_depth(8);
  BITMAP* page = create_bitmap(640, 480);
  if (!page) {
    fprintf(stderr, "quarvex: no memory for the page\n");
    return 1;
  }
  SetupMatrixStack();
  SetupPrimitives();
  SetupBuildings();
  SetupBackground();
  BuildPalette();
  ResetReplays("");  // nothing is recorded or read from a folder here
  SetRenderTarget(page);
  ClearScreen();
  ContentPointer = 0;
  GlobalTimer = 0;
  ContentStack[0] = new CAttractScreen();
  ContentStack[0]->Enter();
  ResetKeySamples();
  ResetPause();
  Pacing.Sleep = NoSleep;
  // The title sits in slot 0, so the push goes to slot 1; UpdateStep normally sets this, but no
  // iteration has run yet.
  PushPointer = 1;
  StartPlayback(replay);
  ApplyContentAction(ContentPush);

  // Every frame updated and drawn, none waited for.
  const auto start = std::chrono::steady_clock::now();
  long frames = 0;
  for (; ReplayPlaying(); frames++) {
    // PaceFrame then asks for (4 - 4) * 5 = 0 ms, takes the 4 off again and lets the next frame
    // draw; 5 would count as late.
    TimeVar.store(4);  // on time: the 20 ms of the slot have passed
    if (!RunIteration()) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool asRecorded = Replays.Verdict.empty();
  printf("%ld frames in %.2f seconds: %.0f frames a second, %.1f times real time; %s\n", frames, seconds,
         seconds > 0 ? frames / seconds : 0.0, seconds > 0 ? frames / seconds / 50.0 : 0.0,
         asRecorded ? "played as recorded" : Replays.Verdict.c_str());
  ClearContentStack();
  ShutdownBackground();
  ShutdownBuildings();
  // Detached before the page is freed.
  SetRenderTarget(nullptr);
  destroy_bitmap(page);
  return asRecorded ? 0 : 1;
}
