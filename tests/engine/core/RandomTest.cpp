/*
 * Checks that a seed fixes the sequence of draws and that ranges keep to their bounds. The
 * generator's state is static and shared between the tests, so each test seeds it before drawing.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using gs::Random;

TEST(RandomTest, ASeedRepeatsItsSequence) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(-5.0f, 5.0f));
        v.push_back(static_cast<float>(Random::Range(0, 1000)));
        return v;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndIntegerRangesExcludeTheTop) {
    Random::InitState(7);
    std::set<int> seen;
    // With four possible integers, 2000 draws make a missed value practically impossible, and the
    // fixed seed makes the outcome repeat.
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        int n = Random::Range(-2, 2);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 2);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_FLOAT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    float swapped = Random::Range(3.0f, 2.0f);
    EXPECT_GE(swapped, 2.0f);
    EXPECT_LE(swapped, 3.0f);
}
