/*
 * Runs the real game loop for tests one iteration at a time, with no waiting, from a state reset
 * before each test. A test builds the title directly, then drives the game with keys and frames.
 * Shots can also be tried on the side: a trial steps the aim and the flight by hand, outside the
 * loop, then puts back the shared state it copied. Because of that, an aim found by a trial can be
 * flown for real from the same position. A second fixture adds sound files of its own and tells
 * from the samples played which events sounded.
 */
#include "tests/game_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "game/events.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "platform/sound.h"
#include "program/display.h"
#include "program/effects.h"
#include "program/main_loop.h"
#include "program/replay.h"
#include "render/matrix_stack.h"
#include "render/screenshot.h"
#include "saves/hall.h"
#include "screens/attract_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/options_choices.h"
#include "world/background.h"
#include "world/buildings.h"
#include "world/city_map.h"
#include "game/daily.h"
#include "saves/daily_file.h"

// Pacing made instant: the tests decide when the 20 ms of a slot have passed.
static void NoSleep(unsigned int) {}

void GameTest::SetUp() {
  PageTest::SetUp();
  ClearKeys();
  ResetKeySamples();
  ResetScreenshotNotice();
  Pacing.Sleep = NoSleep;
  SetupBuildings();
  SetupBackground();
  for (int& c : SoundEventCount) c = 0;
  GameEvents = GameEventsState{};
  Effects = EffectsState{};
  HighRound = 1;
  Round = 0;
  NumMissiles = 0;
  Bonus = 0;
  Teaching = TeachingState{};
  GameKind = GameKindState{};
  Daily = DailyState{};
  DailyFile = DailyFileState{};  // no file of today's cities; the daily's tests give one
  DailyClock = SystemDailyClock;
  SetHallAside();  // the game as it is without one; the hall's tests load it
  Choices = UsualChoices;
  DisplayChoice = {0, 0, 0, 0, -1};  // no display here for the options screen to set
  ResetReplays(GameFolder.File("replays").c_str());
  // An empty stack: no content in a slot and the pointer below slot 0, until StartTitle fills that
  // slot.
  for (auto& slot : ContentStack) slot = nullptr;
  ContentPointer = -1;
}

// The contents go first, while the city, background and buildings still exist. City.Root is nulled
// after its delete because a test may call TearDown and SetUp again in mid-test, and a second
// delete must find null.
void GameTest::TearDown() {
  ClearContentStack();
  Teaching = TeachingState{};
  Daily = DailyState{};
  DailyFile = DailyFileState{};
  DailyClock = SystemDailyClock;
  Pacing = LibraryPacing;
  delete City.Root;
  City.Root = nullptr;
  ShutdownBackground();
  ShutdownBuildings();
  ClearKeys();
  PageTest::TearDown();
}

// Puts the title in slot 0 by hand, so Enter has to be called here too; no iteration of the loop
// has brought it in.
void GameTest::StartTitle() {
  ContentPointer = 0;
  GlobalTimer = 0;
  ContentStack[0] = new CAttractScreen();
  ContentStack[0]->Enter();
}

void GameTest::Frame() {
  // The game's own iteration, on time: the 20 ms of the slot have passed.
  TimeVar.store(4);
  // An iteration that returns false skips the matrix check. A failed ASSERT leaves only Frame, not
  // the test that called it.
  if (!RunIteration()) return;
  ASSERT_EQ(CurrentMatrix, &MatrixStack[0]) << "a Draw left the matrix stack changed";
}

void GameTest::Frames(int n) {
  for (int i = 0; i < n; i++) Frame();
}

int GameTest::Sounds(int event) const {
  PresentGameEvents();  // as the loop would have by the end of the update
  return SoundEventCount[event];
}

namespace {

// A node has either no children or an array of four, so the walk goes down to the leaves, which
// hold the buildings. The node given must not be null.
void CollectLeaves(CMap::Node* node, std::vector<CMap::Node*>& out) {
  if (!node->Children) {
    out.push_back(node);
    return;
  }
  for (int q = 0; q < 4; q++) CollectLeaves(&node->Children[q], out);
}

}  // namespace

ShotOutcome TryShot(int downFrames, int leftFrames, int chargeFrames) {
  return TryShot(downFrames, leftFrames, chargeFrames, {0, 0, 0});
}

static ShotOutcome TryShotWith(int downFrames, int leftFrames, int chargeFrames, int powerSteps, Steering steer);

ShotOutcome TryShot(int downFrames, int leftFrames, int chargeFrames, Steering steer) {
  return TryShotWith(downFrames, leftFrames, chargeFrames, 0, steer);
}

// powerSteps must be above 0: with 0 the trial takes the Space branch instead, with no charging
// update.
ShotOutcome TryFineShot(int downFrames, int leftFrames, int powerSteps) {
  return TryShotWith(downFrames, leftFrames, 0, powerSteps, {0, 0, 0});
}

// Charged with Space for chargeFrames, or, with powerSteps, fired with F at
// that set power (the assists must show).
static ShotOutcome TryShotWith(int downFrames, int leftFrames, int chargeFrames, int powerSteps, Steering steer) {
  // Everything a shot changes, kept to be put back.
  std::vector<CMap::Node*> leaves;
  CollectLeaves(City.Root, leaves);
  std::vector<Object3d*> buildings;
  // Kept in the order of leaves, so the same index puts each pointer back after the flight.
  for (CMap::Node* leaf : leaves) buildings.push_back(leaf->Building);
  float launch[16], player[16], velocity[3];
  memcpy(launch, LaunchView, sizeof launch);
  memcpy(player, PlayerView, sizeof player);
  memcpy(velocity, PlayerVec, sizeof velocity);
  int missiles = NumMissiles, bonus = Bonus, pushPointer = PushPointer;
  const std::vector<uint32_t> checksums = CityChecksums;  // the trial flights log theirs
  const std::vector<GameMark> marks = GameMarks;
  const std::vector<GameEvent> events = GameEvents.Pending;
  int sounds[NumSoundEvents];
  memcpy(sounds, SoundEventCount, sizeof sounds);
  const TeachingState teaching = Teaching;  // a trial's launch sets the power and the last shot
  const GameScoreState score = Score;       // and counts, as its flight's end does
  const DailyState daily = Daily;           // which keep a day's try
  // The trial's contents are written from slot 3 up, over whatever the real stack holds there.
  CContentBase* scratch[2] = {ContentStack[3], ContentStack[4]};
  NumMissiles = 99;  // never game over while trying

  // Keys are not among the things put back: after a trial a test has to press again what it wants
  // held.
  ClearKeys();
  CLaunchScreen aim;
  // Resetting PushPointer before each update makes new contents land at slot 3, where the code
  // below looks for them.
  auto step = [&](CContentBase& c) {
    PushPointer = 3;
    return c.Update();
  };
  // The sign picks the key and the size the number of updates: -8 holds Up for 8. With 0 the key
  // goes down and up with no update between, so the aim never sees it.
  int pitchKey = downFrames >= 0 ? KEY_DOWN : KEY_UP;
  Keys.Down[pitchKey] = 1;
  for (int i = 0; i < abs(downFrames); i++) step(aim);
  Keys.Down[pitchKey] = 0;
  int yawKey = leftFrames >= 0 ? KEY_LEFT : KEY_RIGHT;
  Keys.Down[yawKey] = 1;
  for (int i = 0; i < abs(leftFrames); i++) step(aim);
  Keys.Down[yawKey] = 0;
  int action = ContentStay;
  if (powerSteps > 0) {
    Teaching.SetPowerSteps = powerSteps;
    Keys.Down[KEY_F] = 1;
    action = step(aim);
    Keys.Down[KEY_F] = 0;
  } else {
    Keys.Down[KEY_SPACE] = 1;
    for (int i = 0; i < chargeFrames && action == ContentStay; i++) action = step(aim);
    Keys.Down[KEY_SPACE] = 0;
    // The release is an update of its own: a charge of 4 takes four updates with Space down and a
    // fifth with it up, unless the aim has already launched.
    if (action == ContentStay) action = step(aim);
  }

  // Returned as it is, ContentStay and 0 frames, when the aim did not launch.
  ShotOutcome outcome = {ContentStay, 0};
  if (action == ContentReplace) {
    // Held in a local because the flight's own updates push from slot 3 too and can overwrite this
    // pointer.
    CContentBase* guide = ContentStack[3];
    guide->Enter();
    // A flight still going after 20000 updates is given up and reported as ContentStay.
    while (outcome.action == ContentStay && outcome.frames < 20000) {
      // From counts from 0 and the end is excluded: From 10 with Frames 5 holds the key for
      // updates 10 to 14.
      if (steer.Key) Keys.Down[steer.Key] = outcome.frames >= steer.From && outcome.frames < steer.From + steer.Frames;
      outcome.action = step(*guide);
      outcome.frames++;
    }
    // Frees what the last update pushed: with PushPointer at 5, slots 3 and 4. If nothing was
    // pushed it stays at 3 and the loop does nothing, so the flight, still in slot 3, is deleted
    // just once, below.
    for (int slot = 3; slot < PushPointer; slot++) delete ContentStack[slot];
    delete guide;
    if (steer.Key) Keys.Down[steer.Key] = 0;
  }

  for (size_t i = 0; i < leaves.size(); i++) leaves[i]->Building = buildings[i];
  memcpy(LaunchView, launch, sizeof launch);
  memcpy(PlayerView, player, sizeof player);
  memcpy(PlayerVec, velocity, sizeof velocity);
  NumMissiles = missiles;
  Bonus = bonus;
  CityChecksums = checksums;
  GameMarks = marks;
  GameEvents.Pending = events;
  memcpy(SoundEventCount, sounds, sizeof sounds);
  Teaching = teaching;
  Score = score;
  Daily = daily;
  PushPointer = pushPointer;
  ContentStack[3] = scratch[0];
  ContentStack[4] = scratch[1];
  return outcome;
}

// Both waits are bounded, so a game that gets stuck cannot hang the test.
void GameTest::OneShotFromTheStart() {
  Frames(100);
  Tap(KEY_SPACE);  // skips the fly-over
  Frames(2);
  for (int i = 0; i < 500 && !Active<CLaunchScreen>(); i++) Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the aim";
  Tap(KEY_SPACE);  // a short charge, let go: the launch
  Frame();
  for (int i = 0; i < 5000 && !Active<CLaunchScreen>() && GameInProgress(); i++) Frame();
  ASSERT_GE(Score.Launches, 1);
}

// Takes the first hit in the grid, lowest charge first, and repeats it with real keys. Both steps
// must be above 0 for the loops to end, and the downs 0 or more, as only Down is pressed here.
// With no hit it returns false and no frame is played.
bool GameTest::FlyAFoundHit(const AimGrid& g) {
  for (int charge = g.ChargeFrom; charge <= g.ChargeTo; charge += g.ChargeStep)
    for (int down = g.DownFrom; down <= g.DownTo; down += g.DownStep)
      if (TryShot(down, 0, charge).action == ContentPop) {
        Press(KEY_DOWN);
        Frames(down);
        Release(KEY_DOWN);
        Press(KEY_SPACE);
        Frames(charge);
        Release(KEY_SPACE);
        // Matches the trial's release update, in which the shot leaves.
        Frame();
        while (Active<CGuideScreen>()) Frame();
        return true;
      }
  return false;
}

void SoundedGameTest::SetUp() {
  GameTest::SetUp();
  ASSERT_NE(getcwd(Previous, sizeof Previous), nullptr);
  // The sound files are found by relative path, so the folder must change before they are written
  // and loaded.
  ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
  mkdir("sound", 0755);
  const char* names[] = {"start.wav", "bonus.wav", "bounce.wav", "shot.wav", "pulse.wav"};
  // Each event's file gets its own length, which is how PlayedEvents recognises it; the names must
  // stay in event order and the lengths distinct.
  for (int i = 0; i < NumSoundEvents; i++) WriteBytes(std::string("sound/") + names[i], Wav(8, SampleFrames[i]));
  SetupSoundOn(DIGI_NONE);
  for (SAMPLE* s : ::Sounds) ASSERT_NE(s, nullptr);
  WatchSamples(Played, Stopped);
}

void SoundedGameTest::TearDown() {
  // Watching stops before the samples it points to are freed.
  UnwatchSamples();
  ShutdownSound();
  remove_sound();
  ASSERT_EQ(chdir(Previous), 0);
  GameTest::TearDown();
}

// Reads the length of each sample played, so it must be called while they are still loaded, before
// TearDown.
std::vector<int> SoundedGameTest::PlayedEvents() const {
  PresentGameEvents();
  std::vector<int> events;
  for (SAMPLE* s : Played)
    for (int e = 0; e < NumSoundEvents; e++)
      if (s->len == static_cast<unsigned long>(SampleFrames[e])) events.push_back(e);
  return events;
}
