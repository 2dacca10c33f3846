#include "program/headless.h"

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "core/frame_counter.h"
#include "core/random.h"
#include "game/daily.h"
#include "game/game_state.h"
#include "platform/pages.h"
#include "program/command_line.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "program/replay.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/target.h"
#include "saves/hall.h"
#include "saves/replay_file.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/level_intro_screen.h"
#include "world/background.h"
#include "world/buildings.h"
#include "world/city_map.h"

HeadlessState Headless;

namespace {

void NoSleep(unsigned int) {}

// The library with no display, and what a city is made and seen with.
bool StartWithoutDisplay(std::string* why) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    if (why) *why = "the library cannot start";
    return false;
  }
  set_color_depth(8);
  SetupMatrixStack();
  SetupPrimitives();
  SetupBuildings();
  return true;
}

}  // namespace

bool StartHeadless(const ReplayData& replay, int width, int height, std::string* why) {
  if (!StartWithoutDisplay(why)) return false;
  Headless.Page = create_bitmap(width, height);
  if (!Headless.Page) {
    if (why) *why = "no memory for a page of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  clear_bitmap(Headless.Page);
  int x, y, w, h;
  PictureArea(width, height, x, y, w, h);
  Headless.Picture = w == width && h == height ? Headless.Page : create_sub_bitmap(Headless.Page, x, y, w, h);
  SetupBackground();
  BuildPalette();
  SetHallAside();    // nor is a hall of fame read or written
  ResetReplays("");  // nothing is recorded or read from a folder here
  SetRenderTarget(Headless.Picture);
  ClearScreen();
  ContentPointer = 0;
  GlobalTimer = 0;
  ContentStack[0] = new CAttractScreen();
  ContentStack[0]->Enter();
  ResetKeySamples();
  ResetPause();
  Pacing.Sleep = NoSleep;
  // As R on the title begins it: the game pushed, and drawn in that iteration.
  PushPointer = 1;
  StartPlayback(replay);
  ApplyContentAction(ContentPush);
  DrawStep();
  GlobalTimer++;
  return true;
}

BITMAP* HeadlessPage() { return Headless.Page; }

bool HeadlessFrame() {
  if (!ReplayPlaying()) return false;
  TimeVar.store(4);  // on time: the 20 ms of the slot have passed
  RunIteration();
  return true;
}

bool StopHeadless(std::string* verdict) {
  const bool asRecorded = Replays.Verdict.empty();
  if (verdict) *verdict = Replays.Verdict;
  ClearContentStack();
  ShutdownBackground();
  ShutdownBuildings();
  SetRenderTarget(nullptr);
  if (Headless.Picture != Headless.Page) destroy_bitmap(Headless.Picture);
  destroy_bitmap(Headless.Page);
  Headless = HeadlessState{};
  return asRecorded;
}

int RunTimeDemo(const std::string& path, int width, int height) {
  ReplayData replay;
  std::string why;
  if (!ReadReplayOption(path, replay, &why) || !StartHeadless(replay, width, height, &why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  long frames = 1;  // the first, drawn as the game began; the last, after it, the title or "Game Over"
  while (HeadlessFrame()) frames++;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string verdict;
  const bool asRecorded = StopHeadless(&verdict);
  printf("%ld frames at %d x %d in %.2f seconds: %.0f frames a second, %.1f times real time; %s\n", frames, width,
         height, seconds, seconds > 0 ? frames / seconds : 0.0, seconds > 0 ? frames / seconds / 50.0 : 0.0,
         asRecorded ? "played as recorded" : verdict.c_str());
  return asRecorded ? 0 : 1;
}

float DailyFirstDistance(int day, uint32_t* fingerprint) {
  const RandomState live = Randomness;
  // As the game's first Enter makes it: the background's turn, then city 1.
  Randomness = DailyRandom(day);
  RandomiseBackground();
  City.Setup(1);
  BuildLaunchView();
  if (fingerprint) *fingerprint = City.Fingerprint();
  Randomness = live;
  return City.GetDistanceFromTarget(LaunchView + 12);
}

int PrintDaily(int day) {
  if (day == 0) day = Today();
  std::string why;
  if (!StartWithoutDisplay(&why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  const float distance = DailyFirstDistance(day);
  printf("Today's cities of %s: seed %u, city 1 at distance %0.2f\n", DayText(day).c_str(), DailySeed(day),
         static_cast<double>(distance));
  ShutdownBuildings();
  return 0;
}
