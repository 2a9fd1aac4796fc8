/*
 * Turns a clip's curves into writes on transforms. Bind resolves each binding's path and property
 * name into a target, and Sample evaluates the curves at a given time and stores the results.
 * Bindings with an unknown property or a path that finds no transform are left out at Bind, so
 * Sample has no names to check.
 */
#include "engine/animation/ClipSampler.h"

#include <string_view>

#include "engine/core/GameObject.h"

namespace gs {

namespace {
bool Parse(std::string_view property, int& channel, int& axis) {
    // The order must match the Channel enum, because Bind casts the index to it.
    static constexpr std::string_view kChannels[] = {"localPosition.", "localEulerAngles.", "localScale."};
    for (int c = 0; c < 3; ++c) {
        std::string_view prefix = kChannels[c];
        // Exactly one character may follow the prefix: "localPosition.y" gives channel 0, axis 1,
        // while "localPosition.yz" is refused.
        if (property.size() == prefix.size() + 1 && property.substr(0, prefix.size()) == prefix) {
            char a = property.back();
            if (a < 'x' || a > 'z') return false;
            channel = c;
            axis = a - 'x';
            return true;
        }
    }
    return false;
}
}  // namespace

bool ClipSampler::Drivable(const std::string& property) {
    int c = 0, a = 0;
    return Parse(property, c, a);
}

void ClipSampler::Bind(const GameObject& root, std::shared_ptr<AnimationClip> clip) {
    // Old targets go first, so binding an empty clip leaves a sampler that does nothing.
    mTargets.clear();
    mClip = std::move(clip);
    if (!mClip) return;
    const auto& bindings = mClip->bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const auto& b = bindings[i];
        int channel = 0, axis = 0;
        if (!Parse(b.property, channel, axis)) continue;
        Transform* t = b.path.empty() ? root.transform() : root.transform()->Find(b.path);
        if (t) mTargets.push_back({t, static_cast<Channel>(channel), axis, i});
    }
}

void ClipSampler::Sample(float time) const {
    if (!mClip) return;
    for (const Target& target : mTargets) {
        Transform* t = target.transform.Get();
        if (!t) continue;
        float v = mClip->bindings()[target.binding].curve.Evaluate(time);
        switch (target.channel) {
            case Channel::Position: t->localPosition[target.axis] = v; break;
            case Channel::Scale: t->localScale[target.axis] = v; break;
            case Channel::Euler: {
                // Angles are set as a whole, so the current ones are read and one axis replaced,
                // keeping the other two.
                glm::vec3 e = t->localEulerAngles();
                e[target.axis] = v;
                t->SetLocalEulerAngles(e);
                break;
            }
        }
    }
}

}  // namespace gs
