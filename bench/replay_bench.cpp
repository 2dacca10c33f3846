// What recording a game costs each update: taking down the keys of one
// update and checking whether the game went on, as the main loop does around
// every Update while a game is recorded. Compare with SceneFrame's times.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "program/replay.h"

namespace {

void RecordingOneUpdate(benchmark::State& state) {
  ResetReplays("");
  Replays.Recording = true;
  GamesInProgress = 1;  // a game under way, so the recording goes on
  Keys = {};
  Keys.Down[KEY_LEFT] = 1;
  const RandomState before = Randomness;
  int action = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReplayBeforeUpdate(action, false));
    benchmark::DoNotOptimize(ReplayAfterUpdate(true, before, 0));
    if (Replays.Recorded.Timeline.size() > 1000000) Replays.Recorded.Timeline.clear();  // a long game's worth
  }
  Replays.Recording = false;
  GamesInProgress = 0;
  ResetReplays("");
}
BENCHMARK(RecordingOneUpdate)->Unit(benchmark::kNanosecond);

}  // namespace
