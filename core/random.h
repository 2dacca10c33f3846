// The game's own random sequence: the very numbers the C library's rand()
// gives from the same seed (glibc's additive feedback generator), but in a
// state of the game's alone, so that no library in the process can move it
// by calling rand() itself. A city is fully determined by the state when it
// is set up, so randf and randr convert exactly as stated: to float first,
// then scale.
#pragma once
#include <cstdint>

// rand() rounded to float, times 2^-31: in [0, 1], exactly 1 for the largest values.
inline float RandToUnit(int r) { return static_cast<float>(r) * 4.656612873077393e-10f; }
// A unit value scaled to 0..n-1: trunc(u * n) in float, n - 1 when that equals n.
inline int UnitToRange(float u, int n) {
  int r = static_cast<int>(u * static_cast<float>(n));
  return r == n ? r - 1 : r;
}

float randf();     // RandToUnit(the next draw of Randomness)
int randr(int n);  // UnitToRange(randf(), n)

// The whole state of a sequence: its last 31 values, in the order the C
// library keeps them, and where the next one goes (it replaces the oldest).
// Copying it puts a sequence exactly where another stood.
constexpr int RandomWords = 31;
constexpr int RandomLag = 3;  // each value is the sum of the ones 31 and 3 back
struct RandomState {
  uint32_t Words[RandomWords];
  int Front;  // 0..30
};
extern RandomState Randomness;  // the game's sequence; nothing else draws from it

RandomState RandomFromSeed(unsigned int seed);  // as srand(seed) leaves it; seed 0 is seed 1
int NextRandom(RandomState& state);              // as rand(): 0 to 2^31 - 1
// Moves a sequence on by any number of draws in time that does not grow
// with the number (a few hundred thousand operations at most), exactly as
// drawing them one by one would leave it.
void SkipRandom(RandomState& state, uint64_t draws);
bool SameRandom(const RandomState& a, const RandomState& b);
void SeedRandom(unsigned int seed);  // Randomness = RandomFromSeed(seed)
