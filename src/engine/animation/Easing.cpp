/*
 * Computes tween progress from a curve type and a normalised time, and maps types to names and
 * back. Ease splits the enum value into a family and a variant, and derives the Out and InOut
 * shapes from the family's In formula. The enum, the switch in In and the name table share one
 * order, so a new family has to be added to all three at the same place.
 */
#include "engine/animation/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gs {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // about 10 % overshoot

// Each family is written once as its In curve; Out and InOut follow from it.
float In(int family, float t) {
    switch (family) {
        case 0: return t * t;                                  // quad
        case 1: return t * t * t;                              // cubic
        case 2: return t * t * t * t;                          // quart
        case 3: return t * t * t * t * t;                      // quint
        case 4: return 1.0f - std::cos(t * kPi / 2.0f);        // sine
        // The formula alone gives 2^-10, about 0.001, at t = 0; the test makes the start exactly
        // 0.
        case 5: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);  // expo
        // The max keeps rounding from passing a negative number to the square root.
        case 6: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));        // circ
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        case 7: return t * t * ((kBack + 1.0f) * t - kBack);   // back
        case 8:                                                // elastic
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        // Four parabolic arcs, each meeting the next at height 1. Their low points are 0.75,
        // 0.9375 and 0.984375 after the first, which starts from 0. The shape is built as an Out
        // curve, hence the flipped time and result.
        default: {                                             // bounce: mirrored
            float u = 1.0f - t;
            const float n = 7.5625f, d = 2.75f;
            float out;
            if (u < 1.0f / d) {
                out = n * u * u;
            } else if (u < 2.0f / d) {
                u -= 1.5f / d;
                out = n * u * u + 0.75f;
            } else if (u < 2.5f / d) {
                u -= 2.25f / d;
                out = n * u * u + 0.9375f;
            } else {
                u -= 2.625f / d;
                out = n * u * u + 0.984375f;
            }
            return 1.0f - out;
        }
    }
}

// Indexed by the EaseType value, so the order must follow the enum.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float Ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    int index = static_cast<int>(type);
    // Linear and values outside the enum both return the clamped time.
    if (index <= 0 || index >= kEaseTypeCount) return t;
    // Types after Linear come in threes: InOutCubic is 6, giving family 1 and variant 2.
    int family = (index - 1) / 3;
    switch ((index - 1) % 3) {
        case 0: return In(family, t);
        // Out is In turned half a circle: OutQuad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
        case 1: return 1.0f - In(family, 1.0f - t);
        default:
            // Two half-size copies meet at 0.5: InOutCubic at 0.75 gives 1 - 0.125 / 2 = 0.9375.
            return t < 0.5f ? In(family, 2.0f * t) / 2.0f : 1.0f - In(family, 2.0f - 2.0f * t) / 2.0f;
    }
}

std::string_view EaseName(EaseType type) {
    int index = static_cast<int>(type);
    return index >= 0 && index < kEaseTypeCount ? kNames[static_cast<std::size_t>(index)] : kNames[0];
}

// The match is exact, including case.
std::optional<EaseType> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseTypeCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<EaseType>(i);
    return std::nullopt;
}

}  // namespace gs
