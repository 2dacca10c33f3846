// Start-up is one ordered list and shut-down its mirror. The order matters in
// a few places: the state file is read before the first mode is chosen, the
// palette waits for a mode to exist, and the title content is entered last.
#include "program/startup.h"

#include <allegro.h>
#include <unistd.h>
#include <xalleg.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/frame_counter.h"
#include "core/random.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "platform/background_calls.h"
#include "platform/gamepad.h"
#include "platform/signal_guard.h"
#include "platform/x_server.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "platform/window_identity.h"
#include "program/command_line.h"
#include "program/display.h"
#include "program/effects.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "program/replay.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/screenshot.h"
#include "saves/daily_file.h"
#include "saves/hall.h"
#include "saves/record_file.h"
#include "saves/settings.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/options_choices.h"
#include "world/background.h"
#include "world/buildings.h"

#include "data/icons/quarvex.xpm"

static const char* const StateFileName = "state.dat";
static const char* const SettingsFileName = "quarvex.cfg";

// The save of everything kept between runs, the record with the flags and
// the settings, runs once on every way out: from the end of shut-down or,
// if the display is lost, from whichever thread noticed. The first caller
// saves (the compare-and-swap picks it); a second one waits for it.
static std::atomic<int> SaveStage{0};  // 0 not yet, 1 under way, 2 done

static void SaveAll(SavedState state, Settings settings, const Settings* base) {
  int notYet = 0;
  if (!SaveStage.compare_exchange_strong(notYet, 1)) {
    while (SaveStage.load() != 2) usleep(1000);
    return;
  }
  std::string why;
  if (!SaveStateFile(StateFileName, state, &why))
    fprintf(stderr, "quarvex: %s was not saved: %s\n", StateFileName, why.c_str());
  else if (!why.empty())
    fprintf(stderr, "quarvex: %s\n", why.c_str());
  why.clear();
  if (!SaveSettings(SettingsFileName, settings, &why, base))
    fprintf(stderr, "quarvex: %s was not saved: %s\n", SettingsFileName, why.c_str());
  SaveStage.store(2);
}

// What a save on a lost display needs, published by the main thread after
// every iteration: that path runs on the library's thread and reads nothing
// else. The city reached counts, exactly as when Escape leaves the game.
static std::atomic<int> PublishedFlags{0};  // bits: 0 full screen, 1 high resolution, 2 desktop full screen chosen,
                                            // 3 assists
static std::atomic<int> PublishedWindowStep{0};
static std::atomic<int> PublishedWindowSize{0};  // width, and height from bit 16
static std::atomic<int> PublishedHint{0};
static std::atomic<int> PublishedRecord{1};
static std::atomic<int> PublishedChoices{UsualChoices.Volume | 64 | 256};  // bits: 0-5 volume, 6 rumble, 7 invert
                                                                           // pitch, 8 widescreen

// What the player chose now, as the file keeps it.
static Settings ChosenSettings() {
  Settings chosen = DisplayMode.Chosen;
  chosen.Assists = Teaching.Assists;
  chosen.PracticeHint = Teaching.Hint;
  chosen.LessonsLearnt = Teaching.LessonsLearnt;
  chosen.Volume = Choices.Volume;
  chosen.InvertPitch = Choices.InvertPitch;
  chosen.Rumble = Choices.Rumble;
  chosen.Widescreen = Choices.Widescreen;
  return chosen;
}

static void PublishSaveState() {
  PublishedChoices.store(Choices.Volume | (Choices.Rumble ? 64 : 0) | (Choices.InvertPitch ? 128 : 0) |
                         (Choices.Widescreen ? 256 : 0));
  PublishedFlags.store((DisplayMode.FullScreen ? 1 : 0) | (DisplayMode.HighResolution ? 2 : 0) |
                       (DisplayMode.Chosen.DesktopFullScreen ? 4 : 0) | (Teaching.Assists ? 8 : 0) |
                       (DisplayMode.Chosen.WindowMaximised ? 16 : 0) | (Teaching.LessonsLearnt ? 32 : 0));
  PublishedWindowStep.store(DisplayMode.Chosen.WindowStep);
  PublishedWindowSize.store(DisplayMode.Chosen.WindowWidth | DisplayMode.Chosen.WindowHeight << 16);
  PublishedHint.store(Teaching.Hint);
  PublishedRecord.store(RecordWithGameInProgress());
}

static void SaveOnDisplayLoss() {
  int flags = PublishedFlags.load(), choices = PublishedChoices.load(), size = PublishedWindowSize.load();
  SaveAll({(flags & 1) != 0, (flags & 2) != 0, PublishedRecord.load()},
          {(flags & 4) != 0, PublishedWindowStep.load(), (flags & 8) != 0, PublishedHint.load(), choices & 63,
           (choices & 128) != 0, (choices & 64) != 0, (choices & 256) != 0, size & 0xFFFF, size >> 16, (flags & 16) != 0, (flags & 32) != 0},
          nullptr);  // every value: what this copy read is the main thread's
}

RunState Run;

static void AfterEachIteration() {
  // The options' and A's changes are kept at once, and so are the lessons
  // once learnt.
  if (Choices.Changed || Teaching.Assists != Run.AssistsKept || Teaching.LessonsLearnt != Run.LessonsKept) {
    Choices.Changed = false;
    Run.AssistsKept = Teaching.Assists;
    Run.LessonsKept = Teaching.LessonsLearnt;
    SetWidescreen(Choices.Widescreen);
    std::string why;
    const Settings chosen = ChosenSettings();
    if (SaveSettings(SettingsFileName, chosen, &why, Run.SettingsKnown ? &Run.SettingsBase : nullptr))
      Run.SettingsBase = chosen;
    else
      fprintf(stderr, "quarvex: %s was not saved: %s\n", SettingsFileName, why.c_str());
  }
  if (Choices.RecordReset) {  // lower than what is on disk: written as it is, not merged
    Choices.RecordReset = false;
    std::string why;
    if (!WriteStateFile(StateFileName, {DisplayMode.FullScreen, DisplayMode.HighResolution, HighRound}, &why))
      fprintf(stderr, "quarvex: the record was not reset in %s: %s\n", StateFileName, why.c_str());
  }
  // A record is kept the moment it is reached, not only at shut-down: a
  // hang or a kill later in the session cannot take it. The game never
  // stands still for it: while another copy holds the lock (or none can be
  // had) it is tried again a second later, and shut-down's save waits.
  if (HighRound > Run.RecordKept && --Run.RecordRetryIn <= 0) {
    SavedState state = {DisplayMode.FullScreen, DisplayMode.HighResolution, HighRound};
    std::string why;
    bool busy = false;
    if (SaveStateFileNow(StateFileName, state, &why, busy)) {
      Run.RecordKept = HighRound;
      if (!why.empty()) fprintf(stderr, "quarvex: %s: %s\n", StateFileName, why.c_str());
    } else if (busy) {
      Run.RecordRetryIn = 50;
    } else {
      Run.RecordKept = HighRound;  // said once; shut-down tries again
      fprintf(stderr, "quarvex: the new record was not saved in %s: %s\n", StateFileName, why.c_str());
    }
  }
  KeepDailyTry(false);  // the day's try, the moment it is taken and as it goes
  PublishSaveState();
  if (Run.ReplayOnly && !ReplayPlaying() && !ReplayVerdictShown()) Quit.store(1);  // a departure said first
}

// The library, its keyboard and timer, the game's random sequence; false,
// with the reason said, when the game cannot run at all.
static bool StartLibrary() {
  OpenStandardDescriptors();
  IgnoreBrokenPipes();
  HoldQuitSignals();
  // The window is the game's own: its name and class and its icon, drawn
  // from the emblem; before the library starts, which makes the window.
  SetupWindowIdentity(QuarvexIconXpm);
  bool started = allegro_init() == 0;
  // Over the library's own, from here to the end: allegro_init is the only
  // start-up call that installs handlers for these signals.
  CatchQuitSignals(QuitFunc);
  // A configuration can also pick the library's "none" system driver, which
  // starts but has no timer, keyboard or display: the game cannot run on it.
  bool usable = started && system_driver && system_driver->id != SYSTEM_NONE;
  if (!usable) {
    // Going on would crash in the timer or keyboard driver. Nothing has been
    // read, so nothing is written: the saved record stays exactly as it was.
    fprintf(stderr, "quarvex: cannot start: %s; nothing was changed\n",
            started ? "the library's configuration chose its \"none\" system driver (is allegro.cfg right?)"
                    : WhyNoStart(allegro_error));
    return false;
  }
  // Before any driver registers a background function: the sound's goes
  // straight to the manager that sleeps its whole 10 ms.
  TakeOverBackgroundCalls();
  install_keyboard();
  // The key buffer only tells presses that the key array may have missed
  // (AddTaps): no repeats of held keys in it.
  set_keyboard_rate(0, 0);
  install_timer();
  SeedRandom(static_cast<unsigned int>(time(nullptr)));
  return true;
}

// The record and the settings, before the first mode is chosen.
static void ReadSavedChoices() {
  SavedState saved = {false, false, HighRound};
  std::string why;
  if (ReadStateFile(StateFileName, saved, &why) == StateFileUnreadable)
    fprintf(stderr, "quarvex: %s; it will be left as it is\n", why.c_str());
  DisplayMode.FullScreen = saved.FullScreen;
  DisplayMode.HighResolution = saved.HighResolution;
  HighRound = saved.HighRound;
  Run.RecordKept = HighRound;
  Settings settings;
  std::string notes;
  Run.SettingsKnown = ReadSettings(SettingsFileName, settings, &why, &notes);
  Run.SettingsBase = settings;
  if (!Run.SettingsKnown) fprintf(stderr, "quarvex: %s; starting with the usual window\n", why.c_str());
  if (!notes.empty()) fprintf(stderr, "quarvex: %s\n", notes.c_str());
  Choices = {settings.Volume, settings.InvertPitch, settings.Rumble, settings.Widescreen, false, false};
  SetWidescreen(settings.Widescreen);  // before the first mode: no pages to redo
  DisplayMode.Chosen = settings;
  Teaching.Assists = settings.Assists;
  Run.AssistsKept = settings.Assists;
  Teaching.Hint = settings.PracticeHint;
  Teaching.LessonsLearnt = Run.LessonsKept = settings.LessonsLearnt;
  Teaching.Lesson = settings.LessonsLearnt ? 0 : LessonRaiseNose;  // a first start: the aim teaches
  DisplayMode.DesktopFullScreen = settings.DesktopFullScreen;
  DisplayMode.WindowStep = settings.WindowStep;
  if (settings.WindowWidth >= MinWindowWidth && settings.WindowHeight >= MinWindowHeight) {
    DisplayMode.FreeWidth = settings.WindowWidth;
    DisplayMode.FreeHeight = settings.WindowHeight;
  }
  PublishSaveState();
  CatchDisplayLoss(SaveOnDisplayLoss);  // from here on there is something to save
  CatchXErrors();
}

// The window and its first mode, then every subsystem that needs one; the
// palette waits for the mode.
static void OpenDisplayAndSubsystems() {
  set_window_title("Quarvex");
  // The close button works from the first window on: a slow step after it
  // then only delays the way out.
  set_close_button_callback(QuitFunc);
  if (Quit.load() == 0 && !SetModeFromFlags()) {
    ReportNoMode();
    Quit.store(1);
  }
  ShowDisplayInChoices();
  DescribeWindow();

  SetupMatrixStack();
  if (Quit.load() == 0) SetupSound();  // a signal meanwhile: no need to wait for the sound
  SetupPrimitives();
  SetupBuildings();
  SetupBackground();
  SetupGamepad();
  ApplyChoices();  // the volume and the rumble as chosen, once there is a driver and a pad layer
  WatchFocus();
  StartTick();
  BuildPalette();
  Video.ApplyPalette(GamePalette);
}

// The title in the stack's bottom slot, entered last; the hall of fame and
// the replays beside the game; and with --replay, its game pushed at once.
static void EnterTitle() {
  ContentPointer = 0;
  GlobalTimer = 0;
  ContentStack[0] = new CAttractScreen();
  TimeVar.store(0);
  ContentStack[0]->Enter();

  ResetKeySamples();
  ResetPause();
  LoadHall("hall.txt");  // before the replays: the hall's are never cleared away
  LoadDaily(Run.ReplayOnly ? "" : "daily.txt");
  ResetReplays("replays");
  ResetScreenshotNotice();
  if (Run.ReplayOnly) {
    PushPointer = 1;
    StartPlayback(Run.Replay);
    ApplyContentAction(ContentPush);
  }
  PresentGameEvents();  // the title's, or the replay's first city's
}

// Shut-down, however the loop ended: the game under way kept as far as it
// went, every subsystem in the reverse order, then everything saved.
static void ShutDown() {
  if (Quit.load() != 0) {
    FinishRecording();               // the game under way, as far as it went
    RaiseRecordForGameInProgress();  // the city reached counts; then the game's contents go
    ClearContentStack();             // without Exit
  }
  SavePendingHallEntry();  // a game that made the hall of fame and got no name: the last one used
  KeepDailyTry(true);
  ShutdownGamepad();
  ShutdownBackground();
  ShutdownBuildings();
  ShutdownSound();
  ShutdownScreen();
  SaveAll({DisplayMode.FullScreen, DisplayMode.HighResolution, HighRound}, ChosenSettings(),
          Run.SettingsKnown ? &Run.SettingsBase : nullptr);
}

int RunQuarvex(const char* replayFile) {
  Run = RunState{};
  Run.ReplayOnly = replayFile != nullptr;
  std::string why;
  if (Run.ReplayOnly && !ReadReplayOption(replayFile, Run.Replay, &why)) {
    fprintf(stderr, "quarvex: %s\n", why.c_str());
    return 1;
  }
  if (!StartLibrary()) return 1;
  ReadSavedChoices();
  OpenDisplayAndSubsystems();
  EnterTitle();
  if (Quit.load() == 0) RunMainLoop(AfterEachIteration);
  ShutDown();
  // No mode at all is a failed run, after its message, and so is a replay
  // that did not play as recorded; anything else ends well.
  return DisplayMode.NoModeReported || (Run.ReplayOnly && !Replays.Verdict.empty()) ? 1 : 0;
}
