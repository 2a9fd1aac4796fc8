#pragma once
// A clip: curves over time that drive properties of an object and of the
// objects below it, a length and how it wraps when played past its end.
// Curves drive transform properties: "localPosition.x" (.y, .z),
// "localEulerAngles.x" (...), "localScale.x" (...), each of the object at
// `path` ("/"-separated child names from the animated object; "" is the
// object itself).
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Object.h"

namespace gs {

enum class WrapMode : int { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

class AnimationClip : public Object {
public:
    struct Binding {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = "") : Object(std::move(name)) {}
    static constexpr std::string_view kTypeName = "AnimationClip";
    std::string_view TypeName() const override { return kTypeName; }

    // {"name", "length" (seconds; default: the last key's time), "wrapMode"
    // (0 to 3 or "Once", "Loop", "PingPong", "ClampForever"), "curves":
    // [{"path", "property", "keys": [[time, value(, inTangent, outTangent)],
    // ...]}]}. Throws SceneDocumentError naming what is wrong, an unknown
    // property included.
    static std::shared_ptr<AnimationClip> FromDocument(const nlohmann::json& value);

    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Adds a curve (an unknown property is ignored when sampled).
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    const std::vector<Binding>& bindings() const { return mBindings; }

    // The clip's own time for a play time, by its wrap mode (Once and
    // ClampForever hold the end).
    float WrapTime(float time) const;

private:
    std::vector<Binding> mBindings;
};

}  // namespace gs
