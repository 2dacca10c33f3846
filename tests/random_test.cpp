// randf and randr convert exactly: float first, then scale.
#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(Random, DrawsFollowTheLibrarySequence) {
  srand(1234);
  int expected[8];
  for (int& e : expected) e = rand();
  srand(1234);
  for (int i = 0; i < 4; i++) EXPECT_EQ(randf(), RandToUnit(expected[i]));
  for (int i = 4; i < 8; i++) EXPECT_EQ(randr(90), UnitToRange(RandToUnit(expected[i]), 90));
  for (int i = 0; i < 1000; i++) EXPECT_EQ(randr(1), 0);
}

}  // namespace
