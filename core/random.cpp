#include "core/random.h"

#include <cstring>

RandomState Randomness = RandomFromSeed(1);  // as the C library's sequence before any srand

RandomState RandomFromSeed(unsigned int seed) {
  RandomState s;
  if (seed == 0) seed = 1;
  // The 16807 multiplicative congruence modulo 2^31 - 1, in Schrage's form,
  // with the C library's 32-bit signed words: a seed of 2^31 or more starts
  // negative and must go the same way there.
  int32_t word = static_cast<int32_t>(seed);
  s.Words[0] = static_cast<uint32_t>(word);
  for (int i = 1; i < RandomWords; i++) {
    const int64_t hi = word / 127773, lo = word % 127773;
    word = static_cast<int32_t>(16807 * lo - 2836 * hi);
    if (word < 0) word += 2147483647;
    s.Words[i] = static_cast<uint32_t>(word);
  }
  s.Front = RandomLag;
  for (int i = 0; i < 10 * RandomWords; i++) NextRandom(s);  // the first 310 are thrown away
  return s;
}

int NextRandom(RandomState& s) {
  const int rear = s.Front >= RandomLag ? s.Front - RandomLag : s.Front + RandomWords - RandomLag;
  const uint32_t value = s.Words[s.Front] + s.Words[rear];
  s.Words[s.Front] = value;
  s.Front = s.Front + 1 == RandomWords ? 0 : s.Front + 1;
  return static_cast<int>(value >> 1);  // the lowest bit is the least random
}

namespace {

// Polynomials over the 32-bit words modulo x^31 - x^28 - 1: the sequence's
// recurrence v(n) = v(n - 31) + v(n - 3), with x^j standing for the value j
// places after the oldest one held.
struct Poly {
  uint32_t C[RandomWords];
};

Poly MulMod(const Poly& a, const Poly& b) {
  uint32_t p[2 * RandomWords - 1] = {};
  for (int i = 0; i < RandomWords; i++)
    if (a.C[i])
      for (int j = 0; j < RandomWords; j++) p[i + j] += a.C[i] * b.C[j];
  for (int d = 2 * RandomWords - 2; d >= RandomWords; d--) {  // x^31 = x^28 + 1
    p[d - RandomLag] += p[d];
    p[d - RandomWords] += p[d];
  }
  Poly r;
  std::memcpy(r.C, p, sizeof r.C);
  return r;
}

}  // namespace

void SkipRandom(RandomState& s, uint64_t draws) {
  if (draws < 4 * RandomWords) {  // cheaper drawn than jumped
    for (uint64_t i = 0; i < draws; i++) NextRandom(s);
    return;
  }
  // x^draws by squaring, then the 31 values from there on, each one x further.
  Poly step = {}, jump = {};
  step.C[1] = 1;
  jump.C[0] = 1;
  for (uint64_t k = draws; k; k >>= 1) {
    if (k & 1) jump = MulMod(jump, step);
    step = MulMod(step, step);
  }
  uint32_t held[RandomWords];  // oldest first
  for (int i = 0; i < RandomWords; i++) held[i] = s.Words[(s.Front + i) % RandomWords];
  const int front = static_cast<int>((static_cast<uint64_t>(s.Front) + draws % RandomWords) % RandomWords);
  for (int i = 0; i < RandomWords; i++) {
    uint32_t v = 0;
    for (int j = 0; j < RandomWords; j++) v += jump.C[j] * held[j];
    s.Words[(front + i) % RandomWords] = v;
    const uint32_t top = jump.C[RandomWords - 1];  // times x: the top term wraps round
    for (int j = RandomWords - 1; j > 0; j--) jump.C[j] = jump.C[j - 1];
    jump.C[0] = top;
    jump.C[RandomWords - RandomLag] += top;
  }
  s.Front = front;
}

bool SameRandom(const RandomState& a, const RandomState& b) {
  return a.Front == b.Front && std::memcmp(a.Words, b.Words, sizeof a.Words) == 0;
}

void SeedRandom(unsigned int seed) { Randomness = RandomFromSeed(seed); }

float randf() { return RandToUnit(NextRandom(Randomness)); }

int randr(int n) { return UnitToRange(randf(), n); }
