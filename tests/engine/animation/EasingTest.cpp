/*
 * Checks the easing functions in layers. The In curves are compared with fixed numbers, then the
 * Out and InOut curves are derived from In by symmetry, so an error in an In curve shows in the
 * first test. The remaining tests walk every enum value by index to check end points, clamping and
 * names, which relies on the values running without gaps from zero up to kEaseTypeCount.
 */
#include "engine/animation/Easing.h"

#include <gtest/gtest.h>

#include <array>

using gs::Ease;
using gs::EaseType;

namespace {
constexpr float kTolerance = 1e-5f;

// Also used with numbers outside the enum, to see how Ease treats unknown values.
EaseType At(int i) { return static_cast<EaseType>(i); }
}  // namespace

// The In curve of each family against its closed form, at a quarter, a half
// and three quarters.
TEST(EasingTest, InCurvesFollowTheirClosedForms) {
    struct Case {
        EaseType type;
        std::array<float, 3> expected;
    };
    // InQuad at a quarter is 0.25 * 0.25 = 0.0625. InBack and InElastic dip below zero on the way,
    // so results must not be clamped to the range 0 to 1.
    const Case cases[] = {
        {EaseType::InQuad, {0.0625f, 0.25f, 0.5625f}},
        {EaseType::InCubic, {0.015625f, 0.125f, 0.421875f}},
        {EaseType::InQuart, {0.00390625f, 0.0625f, 0.3164062f}},
        {EaseType::InQuint, {0.0009765625f, 0.03125f, 0.2373047f}},
        {EaseType::InSine, {0.07612047f, 0.2928932f, 0.6173166f}},
        {EaseType::InExpo, {0.005524272f, 0.03125f, 0.1767767f}},
        {EaseType::InCirc, {0.03175416f, 0.1339746f, 0.3385622f}},
        {EaseType::InBack, {-0.06413656f, -0.0876975f, 0.1825903f}},
        {EaseType::InElastic, {-0.005524272f, -0.015625f, 0.08838835f}},
        {EaseType::InBounce, {0.02734375f, 0.234375f, 0.5273438f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gs::EaseName(c.type)));
        EXPECT_NEAR(Ease(c.type, 0.25f), c.expected[0], kTolerance);
        EXPECT_NEAR(Ease(c.type, 0.5f), c.expected[1], kTolerance);
        EXPECT_NEAR(Ease(c.type, 0.75f), c.expected[2], kTolerance);
    }
}

// Out is In mirrored through the centre; InOut is In at double speed, then
// its mirror, and so symmetric itself.
TEST(EasingTest, OutAndInOutAreMirrorsOfIn) {
    // After Linear the enum goes in threes: In, Out, InOut for each family. A step of 3 therefore
    // lands on each In, with its partners at in + 1 and in + 2. A curve added out of this pattern
    // would break the pairing.
    for (int in = static_cast<int>(EaseType::InQuad); in < gs::kEaseTypeCount; in += 3) {
        SCOPED_TRACE(std::string(gs::EaseName(At(in))));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Ease(At(in + 1), t), 1.0f - Ease(At(in), 1.0f - t), kTolerance);
            EXPECT_NEAR(Ease(At(in + 2), 1.0f - t), 1.0f - Ease(At(in + 2), t), kTolerance);
            // Only the first half is In at double speed. From a half on, 2t reaches 1 and the
            // clamped In would give a constant 0.5.
            if (t < 0.5f) {
                EXPECT_NEAR(Ease(At(in + 2), t), Ease(At(in), 2.0f * t) / 2.0f, kTolerance);
            }
        }
    }
    EXPECT_NEAR(Ease(EaseType::OutBounce, 0.5f), 0.765625f, kTolerance);
    EXPECT_NEAR(Ease(EaseType::InOutQuad, 0.25f), 0.125f, kTolerance);
}

TEST(EasingTest, EveryCurveRunsFromZeroToOneAndClampsTime) {
    for (int i = 0; i < gs::kEaseTypeCount; ++i) {
        SCOPED_TRACE(std::string(gs::EaseName(At(i))));
        // The ends need care for some families: the InExpo formula 2^(10(t - 1)) gives about 0.001
        // at zero, far outside the tolerance.
        EXPECT_NEAR(Ease(At(i), 0.0f), 0.0f, kTolerance);
        EXPECT_NEAR(Ease(At(i), 1.0f), 1.0f, kTolerance);
        EXPECT_NEAR(Ease(At(i), -3.0f), 0.0f, kTolerance);
        EXPECT_NEAR(Ease(At(i), 7.0f), 1.0f, kTolerance);
    }
    EXPECT_FLOAT_EQ(Ease(EaseType::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Ease(At(999), 0.3f), 0.3f);  // an unknown value eases linearly
}

TEST(EasingTest, NamesRoundTrip) {
    // Pins Linear to zero, so a value-initialised EaseType eases linearly.
    EXPECT_EQ(static_cast<int>(EaseType::Linear), 0);
    for (int i = 0; i < gs::kEaseTypeCount; ++i) EXPECT_EQ(gs::EaseFromName(gs::EaseName(At(i))), At(i));
    EXPECT_EQ(gs::EaseFromName("InOutElastic"), EaseType::InOutElastic);
    // Lookup is case-sensitive, and a name that is not found gives no value rather than a default.
    EXPECT_EQ(gs::EaseFromName("inquad"), std::nullopt);
    EXPECT_EQ(gs::EaseFromName(""), std::nullopt);
}
