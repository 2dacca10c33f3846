// The game's own random sequence: value for value the C library's rand()
// from the same seed, for many seeds and a million draws each; a state
// that nothing outside it moves; a jump ahead that lands exactly where
// drawing one by one would; and randf and randr converting exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/random.h"

namespace {

TEST(Random, TopValuesOfRandReachExactlyOne) {
  EXPECT_EQ(RandToUnit(2147483647), 1.0f);
  EXPECT_EQ(RandToUnit(2147483584), 1.0f);  // rounds up to 2^31 as a float
  EXPECT_LT(RandToUnit(2147483520), 1.0f);
  EXPECT_EQ(RandToUnit(0), 0.0f);
  EXPECT_EQ(RandToUnit(1073741824), 0.5f);
}

TEST(Random, RangeNeverReachesN) {
  EXPECT_EQ(UnitToRange(1.0f, 5), 4);
  EXPECT_EQ(UnitToRange(1.0f, 1), 0);
  EXPECT_EQ(UnitToRange(0.99999994f, 90), 89);
  EXPECT_EQ(UnitToRange(0.5f, 4), 2);
  EXPECT_EQ(UnitToRange(0.0f, 360), 0);
}

// The C library here is the one the game's cities were first made with;
// the game's sequence must be the same numbers, so that every city and
// every replay stays as it was. Seeds at the edges of the seeding's
// arithmetic (0, the signed and unsigned limits, its own modulus), small
// ones and dates as the clock gives them.
TEST(Random, TheSameNumbersAsTheCLibrary) {
  const unsigned int seeds[] = {0u,          1u,          2u,          3u,          7u,          42u,
                                1234u,       16807u,      127773u,     2147483646u, 2147483647u, 2147483648u,
                                2147483649u, 4294967295u, 4294967294u, 1797000000u, 1765900000u, 1800000000u,
                                3000000000u, 20261217u,   0x80000000u | 127773u};
  for (unsigned int seed : seeds) {
    srand(seed);
    RandomState game = RandomFromSeed(seed);
    int differ = 0;
    long firstDiffering = -1;
    for (long i = 0; i < 1000000; i++) {
      const int want = rand();
      if (NextRandom(game) != want && differ++ == 0) firstDiffering = i;
    }
    EXPECT_EQ(differ, 0) << "seed " << seed << ", first at draw " << firstDiffering;
  }
}

TEST(Random, SeedZeroIsSeedOne) {
  EXPECT_TRUE(SameRandom(RandomFromSeed(0), RandomFromSeed(1)));
  RandomState a = RandomFromSeed(1), b = RandomFromSeed(2);
  EXPECT_NE(NextRandom(a), NextRandom(b));
}

// The exact first draws, written out, so that the sequence is pinned even
// where a test runs on another C library.
TEST(Random, FirstDrawsOfKnownSeeds) {
  const struct {
    unsigned int seed;
    int draws[4];
  } cases[] = {
      {1, {1804289383, 846930886, 1681692777, 1714636915}},
      {42, {71876166, 708592740, 1483128881, 907283241}},
  };
  for (const auto& c : cases) {
    RandomState s = RandomFromSeed(c.seed);
    for (int want : c.draws) EXPECT_EQ(NextRandom(s), want) << "seed " << c.seed;
  }
}

// Others calling rand() move nothing of the game's.
TEST(Random, TheGamesOwnStateIsNotMovedByTheCLibrary) {
  SeedRandom(99);
  const float first = randf();
  SeedRandom(99);
  srand(5);
  for (int i = 0; i < 12; i++) rand();  // as a sound server's client does at start-up
  EXPECT_EQ(randf(), first);
}

TEST(Random, RandfAndRandrDrawFromTheGamesSequence) {
  SeedRandom(1234);
  RandomState copy = RandomFromSeed(1234);
  for (int i = 0; i < 4; i++) EXPECT_EQ(randf(), RandToUnit(NextRandom(copy)));
  for (int i = 0; i < 4; i++) EXPECT_EQ(randr(90), UnitToRange(RandToUnit(NextRandom(copy)), 90));
  for (int i = 0; i < 1000; i++) EXPECT_EQ(randr(1), 0);
  for (int i = 0; i < 1000; i++) NextRandom(copy);
  EXPECT_TRUE(SameRandom(Randomness, copy));
}

// A jump lands on the very state drawing one by one reaches: words and
// front alike, for counts around the word count and its multiples.
TEST(Random, SkippingIsDrawingOneByOne) {
  const uint64_t counts[] = {0, 1, 2, 3, 30, 31, 32, 62, 123, 124, 125, 310, 1000, 4096, 99991, 1000003};
  for (unsigned int seed : {1u, 77u, 4000000000u}) {
    for (uint64_t n : counts) {
      RandomState drawn = RandomFromSeed(seed), jumped = RandomFromSeed(seed);
      for (uint64_t i = 0; i < n; i++) NextRandom(drawn);
      SkipRandom(jumped, n);
      EXPECT_TRUE(SameRandom(drawn, jumped)) << "seed " << seed << ", " << n << " draws";
      EXPECT_EQ(NextRandom(drawn), NextRandom(jumped));
    }
  }
}

// Counts too large to draw: two jumps make one, in any order of sizes.
TEST(Random, HugeSkipsAddUp) {
  const uint64_t a = 0xFFFFFFFFFFull, b = 123456789012345ull;
  RandomState once = RandomFromSeed(5), twice = RandomFromSeed(5), other = RandomFromSeed(5);
  SkipRandom(once, a + b);
  SkipRandom(twice, a);
  SkipRandom(twice, b);
  SkipRandom(other, b);
  SkipRandom(other, a);
  EXPECT_TRUE(SameRandom(once, twice));
  EXPECT_TRUE(SameRandom(once, other));
  RandomState max = RandomFromSeed(5);
  SkipRandom(max, ~0ull);  // the largest a file can say: still a moment's work
  SkipRandom(max, 1);
  RandomState wrapped = RandomFromSeed(5);
  SkipRandom(wrapped, 1ull << 63);
  SkipRandom(wrapped, 1ull << 63);
  EXPECT_TRUE(SameRandom(max, wrapped));
}

}  // namespace
