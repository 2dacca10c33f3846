#include "core/random.h"

#include <cstdlib>

RandomPosition Randomness = {1, 0};  // the C library's sequence before any srand

float randf() {
  Randomness.Draws++;
  return RandToUnit(rand());
}

void SeedRandom(unsigned int seed) {
  srand(seed);
  Randomness = {seed, 0};
}

void MoveRandomTo(const RandomPosition& position) {
  SeedRandom(position.Seed);
  for (unsigned long long i = 0; i < position.Draws; i++) rand();
  Randomness.Draws = position.Draws;
}
int randr(int n) { return UnitToRange(randf(), n); }
