// DoLine against the library's own fastline() on the same segments, per
// major-axis pixel step; and Line3f with and without clipping.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "bench/segments.h"
#include "core/frame_counter.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/target.h"

namespace {

// Segments of three length ranges and the page they are drawn on, made once for all the benchmarks
// here. Each set has its own seed, so changing one leaves the others as they were.
struct Sets {
  std::vector<BenchSegment> sets[3];
  BITMAP* page;
  Sets() {
    sets[0] = MakeSegments(2, 20, 4001, 1);
    sets[1] = MakeSegments(20, 200, 1001, 2);
    sets[2] = MakeSegments(200, 1000, 201, 3);
    page = create_bitmap_ex(8, 1024, 768);
    clear_bitmap(page);
    SetRenderTarget(page);
    SetupPrimitives();
    SetupMatrixStack();
  }
};

// Built at the first call, before that benchmark's timed loop, and not during static
// initialisation; later calls get the same page with whatever was last drawn on it.
Sets& Shared() {
  static Sets sets;
  return sets;
}

void DoLineSteps(benchmark::State& state) {
  Sets& s = Shared();
  // DoLine is given no bitmap: it draws to the current target, so that is set again here.
  SetRenderTarget(s.page);
  const auto& segments = s.sets[state.range(0)];
  unsigned int frame = 0;
  for (auto _ : state) {
    GlobalTimer = frame++;
    // The frame count moves the pulse on, and the colour goes through 0, 64, 128, 192 and round
    // again.
    SetColour((frame & 3) << 6);
    for (const BenchSegment& seg : segments) {
      int a[2] = {seg.a[0], seg.a[1]}, b[2] = {seg.b[0], seg.b[1]};
      DoLine(a, b);
    }
    benchmark::ClobberMemory();
  }
  // A rate, inverted: the time per pixel step. 2,000,000 steps in 4 ms come out as 2 ns.
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(TotalSteps(segments)) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FastlineSteps(benchmark::State& state) {
  Sets& s = Shared();
  const auto& segments = s.sets[state.range(0)];
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 255;
    // The library's line takes whole pixels, so the 16.16 ends lose their fractions: 98304, which
    // is 1.5, becomes 1.
    for (const BenchSegment& seg : segments)
      fastline(s.page, seg.a[0] >> 16, seg.a[1] >> 16, seg.b[0] >> 16, seg.b[1] >> 16, colour);
    benchmark::ClobberMemory();
  }
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(TotalSteps(segments)) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The fastest of the repetitions, which the ratio of the two is taken from.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(DoLineSteps)->Arg(0)->Arg(1)->Arg(2)->ArgName("set")->ComputeStatistics("min", Fastest);
BENCHMARK(FastlineSteps)->Arg(0)->Arg(1)->Arg(2)->ArgName("set")->ComputeStatistics("min", Fastest);

// Line3f for segments wholly in view, and for segments crossing two planes
// (from behind the eye out through the right side of the view).
void Line3fSegments(benchmark::State& state) {
  Sets& s = Shared();
  SetRenderTarget(s.page);
  SetupMatrixStack();
  const bool clipped = state.range(0) != 0;
  float lines[64][6];
  for (int i = 0; i < 64; i++) {
    float t = i / 64.0f;
    if (clipped) {
      // At i = 32, t is 0.5 and the line runs from (-2.75, -0.05, -1) to (9, -0.1, 7).
      const float l[6] = {-3 + t * 0.5f, -0.3f + t * 0.5f, -1, 9, 0.4f - t, 7};
      memcpy(lines[i], l, sizeof l);
    } else {
      const float l[6] = {-6 + t, -5 + t, 8, 6 - t, 4, 13};
      memcpy(lines[i], l, sizeof l);
    }
  }
  // Cleared after the set-up, so that drawn covers the timed loop alone: 1 when every line issued
  // is counted once.
  LineProbe.Lines = 0;
  for (auto _ : state) {
    for (auto& l : lines) Line3f(l[0], l[1], l[2], l[3], l[4], l[5]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64);
  state.counters["drawn"] = static_cast<double>(LineProbe.Lines) / (state.iterations() * 64);
}
BENCHMARK(Line3fSegments)->Arg(0)->Arg(1)->ArgName("clipped");

void ClearPage(benchmark::State& state) {
  Sets& s = Shared();
  for (auto _ : state) {
    clear_bitmap(s.page);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClearPage);

}  // namespace
