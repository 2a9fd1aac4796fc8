/*
 * Builds clips from JSON and maps play time to clip time. FromDocument validates the document,
 * collects the curves through SetCurve and settles the length. WrapTime relies on that length to
 * fold a running time into the clip by its wrap mode.
 */
#include "engine/animation/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipSampler.h"
#include "engine/core/JsonFields.h"

namespace gs {

std::shared_ptr<AnimationClip> AnimationClip::FromDocument(const nlohmann::json& v) {
    if (!v.is_object()) throw SceneDocumentError("a clip must be an object");
    std::string name;
    ReadField(v, "name", name);
    auto clip = std::make_shared<AnimationClip>(name);
    ReadNamedEnumField(v, "wrapMode", clip->wrapMode, {"Once", "Loop", "PingPong", "ClampForever"});
    float last = 0.0f;
    if (auto curves = v.find("curves"); curves != v.end()) {
        if (!curves->is_array()) throw SceneDocumentError("clip '" + name + "': curves must be an array");
        for (const auto& c : *curves) {
            std::string path, property;
            ReadField(c, "path", path);
            ReadField(c, "property", property);
            // Checked here because SetCurve takes any property name.
            if (!ClipSampler::Drivable(property))
                throw SceneDocumentError("clip '" + name + "': no curve can drive '" + property + "'");
            AnimationCurve curve;
            if (auto k = c.find("keys"); k != c.end()) curve = AnimationCurve::FromDocument(*k, ("clip '" + name + "'").c_str());
            // An empty curve has no last key to read. Keys are sorted by time, so the last one is
            // the latest.
            if (curve.length() > 0) last = std::max(last, curve.keys().back().time);
            clip->SetCurve(std::move(path), std::move(property), std::move(curve));
        }
    }
    // Set before "length" is read, so that an explicit value wins. Curves ending at 1.5 and 2
    // seconds give 2.
    clip->length = last;
    ReadField(v, "length", clip->length);
    // The negated comparison also refuses NaN, which "length < 0" would let through.
    if (!(clip->length >= 0.0f)) throw SceneDocumentError("clip '" + name + "': length must not be negative");
    return clip;
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    mBindings.push_back({std::move(path), std::move(property), std::move(curve)});
}

float AnimationClip::WrapTime(float time) const {
    // A clip of length 0 has only one pose, and fmod by 0 would give NaN.
    if (!(length > 0.0f)) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: return std::fmod(std::max(time, 0.0f), length);
        case WrapMode::PingPong: {
            // One period is there and back. With length 2, time 7 leaves 3 after fmod by 4, and 4
            // - 3 = 1 on the way back.
            float t = std::fmod(std::max(time, 0.0f), 2.0f * length);
            return t <= length ? t : 2.0f * length - t;
        }
        default: return std::clamp(time, 0.0f, length);
    }
}

}  // namespace gs
