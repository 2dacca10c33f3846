// Whole frames of the game's heaviest scenes: Update and Draw of the real
// contents into a 1024 x 768 page, with what each frame asks of the renderer.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/scenes.h"
#include "render/projection.h"
#include "render/rasteriser.h"

namespace {

void SceneFrame(benchmark::State& state) {
  int scene = static_cast<int>(state.range(0));
  SetupScene(scene);
  RunSceneFrame();  // warm up
  Line3fProbe.Issued = LineProbe.Lines = LineProbe.Steps = 0;
  unsigned long long allocations = HeapAllocations();
  for (auto _ : state) RunSceneFrame();
  double frames = static_cast<double>(state.iterations());
  state.counters["lines_issued"] = Line3fProbe.Issued / frames;
  state.counters["lines_drawn"] = LineProbe.Lines / frames;
  state.counters["pixel_steps"] = LineProbe.Steps / frames;
  state.counters["allocations"] = (HeapAllocations() - allocations) / frames;
  state.SetLabel(SceneNames[scene]);
  ShutdownScene();
}
BENCHMARK(SceneFrame)->DenseRange(0, SceneCount - 1)->ArgName("scene")->Unit(benchmark::kMicrosecond);

}  // namespace
