// Start-up is one ordered list and shut-down its mirror. The order matters in
// a few places: the state file is read before the first mode is chosen, the
// palette waits for a mode to exist, and the title content is entered last.
#include "app/game.h"

#include <allegro.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>

#include "app/content_stack.h"
#include "app/display.h"
#include "app/main_loop.h"
#include "app/sound.h"
#include "app/state_file.h"
#include "app/video.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "screens/attract_screen.h"
#include "screens/game_state.h"
#include "world/background.h"
#include "world/buildings.h"

static const char* const StateFileName = "state.dat";

int RunQuarvex() {
  if (allegro_init() != 0) {
    // Without a display the library cannot start, and going on would crash
    // in the keyboard driver. Nothing has been read, so nothing is written:
    // the saved record stays exactly as it was.
    fprintf(stderr, "quarvex: cannot start without a display (%s); nothing was changed\n",
            allegro_error[0] ? allegro_error : "no X display could be opened");
    return 0;
  }
  install_keyboard();
  install_timer();
  srand(static_cast<unsigned int>(time(nullptr)));

  SavedState saved = {false, false, HighRound};
  ReadStateFile(StateFileName, saved);
  FullScreen = saved.FullScreen;
  HighResolution = saved.HighResolution;
  HighRound = saved.HighRound;

  set_window_title("Quarvex");
  if (!SetModeFromFlags()) {
    ReportNoMode();
    Quit.store(1);
  }

  SetupMatrixStack();
  SetupSound();
  SetupPrimitives();
  SetupBuildings();
  SetupBackground();
  set_close_button_callback(QuitFunc);
  install_int_ex(TimerFunc, BPS_TO_TIMER(200));
  BuildPalette();
  Video.ApplyPalette(GamePalette);

  ContentPointer = 0;
  GlobalTimer = 0;
  ContentStack[0] = new CAttractScreen();
  TimeVar.store(0);
  ContentStack[0]->Enter();

  ResetKeySamples();
  if (Quit.load() == 0) RunMainLoop();

  if (Quit.load() != 0) ClearContentStack();  // without Exit
  ShutdownBackground();
  ShutdownBuildings();
  ShutdownSound();
  ShutdownScreen();

  saved.FullScreen = FullScreen;
  saved.HighResolution = HighResolution;
  saved.HighRound = HighRound;
  WriteStateFile(StateFileName, saved);
  return 0;
}
