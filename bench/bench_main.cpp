// The benchmark binary. With --callgrind-lines SET it instead draws one
// segment set many times and prints its step count, and with
// --callgrind-scene NAME it runs frames of one scene, for instruction
// counting under callgrind (bench/callgrind_lines.sh, callgrind_frames.sh).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/scenes.h"
#include "bench/segments.h"
#include "program/display.h"
#include "render/colour.h"
#include "render/rasteriser.h"
#include "render/target.h"

namespace {

// Prints DoLine's cost per step as a fraction of fastline's after the run.
// With repetitions (--benchmark_repetitions=15) it takes each one's fastest
// repetition: a busy machine only ever adds time, so the minimum is the
// figure that moves least from run to run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perStep;
  std::map<std::string, double> fastestPerStep;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("per_step");
      if (it == r.counters.end()) continue;
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "min") fastestPerStep[r.run_name.str()] = it->second.value;
      } else {
        perStep[r.run_name.str()] = it->second.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& fastest : fastestPerStep) perStep[fastest.first] = fastest.second;
    const char* sets[3] = {"short", "medium", "long"};
    double product = 1;
    int n = 0;
    for (int i = 0; i < 3; i++) {
      std::string suffix = "/set:" + std::to_string(i);
      auto d = perStep.find("DoLineSteps" + suffix), f = perStep.find("FastlineSteps" + suffix);
      if (d == perStep.end() || f == perStep.end()) continue;
      double ratio = d->second / f->second;
      printf("DoLine / fastline per step, %-6s: %.3f (%.2f ns vs %.2f ns)\n", sets[i], ratio,
             d->second * 1e9, f->second * 1e9);
      product *= ratio;
      n++;
    }
    if (n) printf("DoLine / fastline per step, geometric mean: %.3f\n", pow(product, 1.0 / n));
  }
};

int CallgrindLines(const char* which) {
  int set = !strcmp(which, "short") ? 0 : !strcmp(which, "medium") ? 1 : 2;
  const int ranges[3][3] = {{2, 20, 4001}, {20, 200, 1001}, {200, 1000, 201}};
  auto segments = MakeSegments(ranges[set][0], ranges[set][1], ranges[set][2], set + 1);
  BITMAP* page = create_bitmap_ex(8, 1024, 768);
  clear_bitmap(page);
  SetRenderTarget(page);
  SetupPrimitives();
  LineProbe.Steps = 0;
  for (int round = 0; round < 5; round++)
    for (const BenchSegment& s : segments) {
      int a[2] = {s.a[0], s.a[1]}, b[2] = {s.b[0], s.b[1]};
      DoLine(a, b);
    }
  printf("steps %llu lines %zu\n", LineProbe.Steps, segments.size() * 5);
  destroy_bitmap(page);
  return 0;
}

// Frames of one scene for callgrind: only RunSceneFrame is counted
// (bench/callgrind_frames.sh), and the frames must not allocate.
int CallgrindScene(const char* name, const char* size) {
  int width = 1024, height = 768;
  if (size && sscanf(size, "%dx%d", &width, &height) != 2) {
    fprintf(stderr, "a page size is WIDTHxHEIGHT, not %s\n", size);
    return 1;
  }
  for (int scene = 0; scene < SceneCount; scene++) {
    if (strcmp(name, SceneNames[scene]) != 0) continue;
    SetupScene(scene, width, height);
    RunSceneFrame();
    const int frames = 20;
    unsigned long long before = HeapAllocations();
    LineProbe.Lines = LineProbe.Steps = 0;
    for (int i = 0; i < frames; i++) RunSceneFrame();
    printf("frames %d allocations %llu lines %llu steps %llu\n", frames, HeapAllocations() - before,
           LineProbe.Lines / frames, LineProbe.Steps / frames);
    ShutdownScene();
    return 0;
  }
  fprintf(stderr, "no scene %s\n", name);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(8);
  if (argc == 3 && !strcmp(argv[1], "--callgrind-lines")) return CallgrindLines(argv[2]);
  if ((argc == 3 || argc == 4) && !strcmp(argv[1], "--callgrind-scene"))
    return CallgrindScene(argv[2], argc == 4 ? argv[3] : nullptr);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
