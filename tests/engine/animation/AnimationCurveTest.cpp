/*
 * Checks curve evaluation at hand-computed points. Curves are built by the Linear and EaseInOut
 * helpers or straight from key lists, then sampled with Evaluate between keys, on keys and outside
 * their range.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using gs::AnimationCurve;
using gs::Keyframe;

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    // The slope is (20 - 10) / (3 - 1) = 5, so time 2.5 gives 10 + 1.5 * 5 = 17.5.
    AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 17.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 20.0f);

    // Flat tangents: the smoothstep 3s^2 - 2s^3.
    AnimationCurve s = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);

    // A tangent's slope shows just after its key.
    AnimationCurve steep({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(steep.Evaluate(0.001f), 0.004f, 1e-4f);
}

TEST(AnimationCurveTest, StepsEmptyCurvesAndKeyOrder) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite outgoing tangent turns the segment into a step: the left value holds until the
    // next key's own time.
    AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{2.0f, 7.0f, 0.0f, 0.0f}}).Evaluate(0.0f), 7.0f);

    // The keys are given out of order, so the constructor has to sort them before AddKey can
    // report index 1.
    AnimationCurve shuffled({{2.0f, 2.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}});
    EXPECT_EQ(shuffled.AddKey({1.0f, 1.0f, 1.0f, 1.0f}), 1);
    ASSERT_EQ(shuffled.length(), 3);
    EXPECT_FLOAT_EQ(shuffled.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(shuffled.Evaluate(1.5f), 1.5f);
}
