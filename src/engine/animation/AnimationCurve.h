#pragma once
// A curve through keyframes: time to value, cubic Hermite between two keys
// from the left key's out-tangent and the right key's in-tangent, the end
// values held outside the keys. An infinite tangent holds the left key's
// value up to the next key (a step). No keys: 0 everywhere.
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace gs {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line, and an S-curve with flat ends, between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // From a document value: [[time, value], [time, value, inTangent,
    // outTangent], ...]. Throws SceneDocumentError naming `what` when the
    // value is not of that shape.
    static AnimationCurve FromDocument(const nlohmann::json& keys, const char* what);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return mKeys; }
    int length() const { return static_cast<int>(mKeys.size()); }
    // Inserts a key, keeping the order; returns its index.
    int AddKey(Keyframe key);

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace gs
