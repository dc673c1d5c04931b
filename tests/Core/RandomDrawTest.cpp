// The engine's draws are written out so every build makes the same ones: they must still be
// the draws this (desktop) standard library makes, or every recording of the game would change.
#include <gtest/gtest.h>

#include <random>

#include "Engine/Core/World.h"

namespace {

TEST(RandomDraw, WholeAndRealDrawsAreTheStandardLibrarysFromTheSameGenerator) {
  const uint32_t ranges[] = {1, 2, 3, 7, 10, 12, 100, 1000, 65536, 1u << 31, 3000000000u, 4294967295u};
  for (const uint32_t range : ranges) {
    std::mt19937 ours(20270102u), theirs(20270102u);
    std::uniform_int_distribution<uint32_t> d(0, range - 1);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(Random::Below(ours, range), d(theirs)) << "range " << range;
    EXPECT_EQ(ours(), theirs()) << "range " << range << ": both drew as many numbers";
  }
  // The game asks for int ranges, such as [-3, 9).
  for (const int low : {-3, 0, 17}) {
    std::mt19937 ours(9u), theirs(9u);
    std::uniform_int_distribution<int> d(low, low + 11);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(low + static_cast<int>(Random::Below(ours, 12)), d(theirs));
  }
  std::mt19937 ours(5u), theirs(5u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    const float a = Random::Unit(ours);
    ASSERT_EQ(a, unit(theirs));
    ASSERT_LT(a, 1.0f);
  }
}

}  // namespace
