/*
 * Draws random end points from a seeded generator and keeps the pairs whose longer axis span is in
 * the range asked for, so that runs compare the same lines.
 */
#include "bench/segments.h"

#include <cmath>
#include <cstdlib>
#include <random>

std::vector<BenchSegment> MakeSegments(int minLength, int maxLength, int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(1.0, 1021.99), y(1.0, 765.99);
  std::vector<BenchSegment> out;
  while (static_cast<int>(out.size()) < count) {
    double x0 = x(rng), y0 = y(rng), x1 = x(rng), y1 = y(rng);
    double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    // A range that no pair can meet, such as a minimum above 1021, would never fill the set.
    if (length < minLength || length > maxLength) continue;
    BenchSegment s;
    s.a[0] = static_cast<int>(x0 * 65536);
    s.a[1] = static_cast<int>(y0 * 65536);
    s.b[0] = static_cast<int>(x1 * 65536);
    s.b[1] = static_cast<int>(y1 * 65536);
    s.steps = static_cast<int>(length);
    out.push_back(s);
  }
  return out;
}

long long TotalSteps(const std::vector<BenchSegment>& segments) {
  long long total = 0;
  for (const BenchSegment& s : segments) total += s.steps;
  return total;
}
