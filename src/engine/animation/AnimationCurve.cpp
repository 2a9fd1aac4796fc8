/*
 * Holds keyframes in time order and evaluates them as cubic Hermite segments. The constructor
 * sorts and AddKey inserts at the right place, because Evaluate finds its segment by binary
 * search. Linear, EaseInOut and FromDocument only prepare keys and leave the ordering to the
 * constructor.
 */
#include "engine/animation/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/JsonFields.h"

namespace gs {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : mKeys(std::move(keys)) {
    // The stable sort keeps keys of equal time in their given order, which decides the values on
    // either side of a jump.
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    // From (0, 1) to (2, 5) the slope is 4 / 2 = 2. Two equal times would divide by 0, so they get
    // a flat slope.
    float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::FromDocument(const nlohmann::json& keys, const char* what) {
    auto bad = [&](const char* why) { return SceneDocumentError(std::string(what) + ": " + why); };
    if (!keys.is_array()) throw bad("keys must be an array");
    std::vector<Keyframe> out;
    for (const auto& k : keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            throw bad("a key must be [time, value] or [time, value, inTangent, outTangent]");
        for (const auto& n : k)
            if (!n.is_number()) throw bad("a key must hold numbers");
        // A key of two numbers keeps flat tangents, so the curve eases between such keys instead
        // of running straight.
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        out.push_back(key);
    }
    return AnimationCurve(std::move(out));
}

int AnimationCurve::AddKey(Keyframe key) {
    // Goes after existing keys of the same time, as in the constructor's sort. The returned index
    // shifts when a later call inserts before it.
    auto at = std::upper_bound(mKeys.begin(), mKeys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto inserted = mKeys.insert(at, key);
    return static_cast<int>(inserted - mKeys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0.0f;
    if (time <= mKeys.front().time) return mKeys.front().value;
    // Holding the end value also protects the search below: at the last key's time upper_bound
    // would return end().
    if (time >= mKeys.back().time) return mKeys.back().value;
    auto right = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float span = k1.time - k0.time;
    // An infinite tangent marks a step: the left value holds until the next key.
    if (span <= 0.0f || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // The tangents are slopes per unit of time, so they are scaled by span to fit s, which runs
    // from 0 to 1. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and
    // the result 1.5625.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace gs
