// Seeded random segments for the line benchmarks: short, medium and long sets
// at 1024 x 768, random directions and 16.16 fractions, all inside the page.
#pragma once
#include <vector>

struct BenchSegment {
  int a[2], b[2];
  int steps;  // major-axis pixel steps the rasteriser takes
};

std::vector<BenchSegment> MakeSegments(int minLength, int maxLength, int count, unsigned seed);
long long TotalSteps(const std::vector<BenchSegment>& segments);
