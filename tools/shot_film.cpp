// Films one whole shot from the game's own frames, drawn headless: the title
// page, Space, the fly-over skipped, the nose raised, a short charge, the
// launch, the lob and dive without steering, and the hit that brings
// "Great shot!!". The aim and the charge are found by trying them on the
// seeded city first. Writes title.bmp (the title page, the name upright) and
// frame0000.bmp ... into the folder given; tools/readme_film.py turns them
// into the README's pictures.
//   build/shot_film OUTDIR [SEED]
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/frame_counter.h"
#include "core/random.h"
#include "game/game_state.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/target.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "world/background.h"
#include "world/buildings.h"
#include "world/city_map.h"

namespace {

struct Script {
  int Down;    // frames of Down while aiming: the nose goes up
  int Charge;  // frames of Space
};

BITMAP* Page;
std::string OutDir;
int FramesWritten;

void Save(const std::string& name) {
  std::string path = OutDir + "/" + name;
  if (save_bmp(path.c_str(), Page, GamePalette) != 0) {
    fprintf(stderr, "shot_film: cannot write %s\n", path.c_str());
    exit(1);
  }
}

void NoSleep(unsigned int) {}

// One iteration of the game as it runs, on time (no pages to flip here);
// the frame drawn is kept when filming.
void Frame(bool film) {
  Pacing.Sleep = NoSleep;
  TimeVar.store(4);
  if (!RunIteration()) return;
  if (film) {
    char name[32];
    snprintf(name, sizeof name, "frame%04d.bmp", FramesWritten++);
    Save(name);
  }
}

void Hold(int k, int frames, bool film) {
  key[k] = 1;
  for (int i = 0; i < frames; i++) Frame(film);
  key[k] = 0;
}

// Plays the script from a fresh start. Returns the frames the flight took
// when the shot hit the target without steering, else 0; the film then ends
// on the next city's banner.
int Play(unsigned int seed, const Script& s, bool film) {
  ClearContentStack();
  for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
  ResetKeySamples();
  SeedRandom(seed);
  HighRound = 1;
  GlobalTimer = 0;
  ContentPointer = 0;
  ContentStack[0] = new CAttractScreen();
  ContentStack[0]->Enter();
  static_cast<CAttractScreen*>(ContentStack[0])->FrameCount = 490;  // the title page, name nearly upright
  GlobalTimer = 490;
  for (int i = 0; i < 20; i++) Frame(film);
  Hold(KEY_SPACE, 1, film);                     // a game: "City 1" flies in
  for (int i = 0; i < 100; i++) Frame(film);    // then the fly-over starts
  Hold(KEY_SPACE, 1, film);                     // and is skipped
  for (int i = 0; i < 10; i++) Frame(film);     // the release arms the launcher
  Hold(KEY_DOWN, s.Down, film);                 // the nose up
  for (int i = 0; i < 10; i++) Frame(film);
  Hold(KEY_SPACE, s.Charge, film);              // a short charge, and the launch
  int frames = 0;
  while (dynamic_cast<CGuideScreen*>(ActiveContent()) || frames == 0) {
    Frame(film);
    if (++frames > 2000) return 0;
  }
  bool hit = dynamic_cast<CGameScreen*>(ActiveContent()) && Round == 2 && Bonus;
  if (hit && film)
    for (int i = 0; i < 70; i++) Frame(film);  // "City 2" and "Great shot!!"
  return hit ? frames : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s OUTDIR [SEED]\n", argv[0]);
    return 2;
  }
  OutDir = argv[1];
  unsigned int seed = argc > 2 ? static_cast<unsigned int>(strtoul(argv[2], nullptr, 10)) : 7;
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(8);
  Page = create_bitmap_ex(8, 640, 480);
  SetRenderTarget(Page);
  SetupMatrixStack();
  SetupPrimitives();
  BuildPalette();
  SetupBuildings();
  SetupBackground();

  // The title page with the name upright.
  CAttractScreen title;
  title.FrameCount = 510;
  GlobalTimer = 510;
  clear_bitmap(Page);
  title.Draw();
  Save("title.bmp");

  // A lob that dives onto the target: of the noses and charges that hit,
  // the one that makes the shortest film.
  Script found = {0, 0};
  int shortest = 1 << 30;
  for (int down = 80; down <= 240; down += 4)
    for (int charge = 8; charge <= 40; charge++) {
      int flight = Play(seed, {down, charge}, false);
      if (flight && down + charge + flight < shortest) {
        shortest = down + charge + flight;
        found = {down, charge};
      }
    }
  if (!found.Charge) {
    fprintf(stderr, "shot_film: no shot without steering hits city 1 of seed %u\n", seed);
    return 1;
  }
  Play(seed, found, true);
  printf("seed %u: Down for %d frames, Space for %d frames; %d frames written\n", seed, found.Down, found.Charge,
         FramesWritten);
  ClearContentStack();
  ShutdownBackground();
  ShutdownBuildings();
  destroy_bitmap(Page);
  return 0;
}
END_OF_MAIN()
