// A game in process: the real contents on the real stack, frames run by the
// main loop's own steps into a memory page, keys written by the test.
#pragma once
#include <climits>
#include <vector>

#include "core/keys.h"
#include "platform/sound.h"
#include "screens/content_stack.h"
#include "tests/test_support.h"

class GameTest : public PageTest {
 protected:
  TempDir GameFolder;  // where the games played write their replays
  void SetUp() override;
  void TearDown() override;
  void StartTitle();        // the title content in slot 0, entered, as at start-up
  void Frame();             // one iteration without pacing: Update, the stack, Draw
  void Frames(int n);
  template <class T>
  T* Active() const {
    return dynamic_cast<T*>(ActiveContent());
  }
  // The player's key: in the library's array, which the next iteration
  // reads, and in the game's view at once, for a content updated directly.
  void Press(int k) { key[k] = Keys.Down[k] = 1; }
  void Release(int k) { key[k] = Keys.Down[k] = 0; }
  void Tap(int k) {  // down for one iteration, then up
    Press(k);
    Frame();
    Release(k);
  }
  int Sounds(int event) const;  // times the event was triggered
  // From the title's Space that started a game: past the fly-over to the
  // aim, one missile launched with a tap of Space, and its flight flown to
  // its end: a game that counts for the hall of fame.
  void OneShotFromTheStart();
  // From the aim: a hit found by trying aims on copies (frames of Down, then
  // of Space, over the grid), then the same keys for real, for whole frames,
  // and its flight flown to its end. False when no aim of the grid hits.
  struct AimGrid {
    int ChargeFrom, ChargeTo, ChargeStep, DownFrom, DownTo, DownStep;
  };
  bool FlyAFoundHit(const AimGrid& grid);
};

// A game with real samples loaded from a temporary working folder, each file
// a different length, and the library's play and stop calls recorded.
class SoundedGameTest : public GameTest {
 protected:
  TempDir Dir;
  char Previous[PATH_MAX];
  std::vector<SAMPLE*> Played, Stopped;
  static constexpr int SampleFrames[NumSoundEvents] = {111, 222, 333, 444, 555};  // start, bonus, bounce, shot, pulse
  void SetUp() override;
  void TearDown() override;
  std::vector<int> PlayedEvents() const;  // the events whose files were played, by the files' lengths
};

// What a shot does, tried on copies: the aim (frames of Down, or of Up when
// negative, then of Left, or of Right when negative), the charge (frames of Space), and the ending the
// flight content returned. Leaves every key up.
struct ShotOutcome {
  int action;  // ContentPop (target), ContentReplace (ground), ContentReplaceWithTwo (building)
  int frames;  // flight updates until then
};
ShotOutcome TryShot(int downFrames, int leftFrames, int chargeFrames);
// The same with a steering key held in flight, from its update From for Frames updates.
struct Steering {
  int Key, From, Frames;
};
ShotOutcome TryShot(int downFrames, int leftFrames, int chargeFrames, Steering steer);
// Fired with F at a set power of powerSteps half per cents, as the assists
// let a player; no steering.
ShotOutcome TryFineShot(int downFrames, int leftFrames, int powerSteps);
