#pragma once
// Easing curves of the tweening facility: a map of normalised time t in
// [0, 1] to progress, 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot
// in between). Value 0 is linear; the rest come in families, each as In
// (slow start), Out (slow end) and InOut (both), in the order listed.
// Components hand a curve over by its name ("Linear", "InQuad", ...).
#include <optional>
#include <string_view>

namespace gs {

enum class EaseType : int {
    Linear = 0,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::InOutBounce) + 1;

// Progress at normalised time t; t is clamped to [0, 1] first.
float Ease(EaseType type, float t);

// The curve's name, and the curve of a name (nullopt for an unknown one).
std::string_view EaseName(EaseType type);
std::optional<EaseType> EaseFromName(std::string_view name);

}  // namespace gs
