// The game's only randomness: the C library's rand(), seeded once at start-up.
// A city is fully determined by the generator's state when it is set up, so
// these must convert exactly as stated: to float first, then scale.
#pragma once

// rand() rounded to float, times 2^-31: in [0, 1], exactly 1 for the largest values.
inline float RandToUnit(int r) { return static_cast<float>(r) * 4.656612873077393e-10f; }
// A unit value scaled to 0..n-1: trunc(u * n) in float, n - 1 when that equals n.
inline int UnitToRange(float u, int n) {
  int r = static_cast<int>(u * static_cast<float>(n));
  return r == n ? r - 1 : r;
}

float randf();     // RandToUnit(rand())
int randr(int n);  // UnitToRange(randf(), n)

// Where the sequence stands: the seed it started from and the draws taken
// since. A replay keeps both, and a sequence can be put back exactly where
// it was by seeding it again and drawing as many.
struct RandomPosition {
  unsigned int Seed;
  unsigned long long Draws;
};
extern RandomPosition Randomness;
void SeedRandom(unsigned int seed);               // srand, and the count from 0
void MoveRandomTo(const RandomPosition& position);  // seeded again and drawn up to it
