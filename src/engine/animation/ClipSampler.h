#pragma once
// Applies a clip to an object tree: the clip's curves are bound to the
// transforms they drive once (Bind), so that sampling walks no hierarchy and
// allocates nothing. Transforms destroyed meanwhile are skipped.
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Handle.h"

namespace gs {

class GameObject;
class Transform;

class ClipSampler {
public:
    void Bind(const GameObject& root, std::shared_ptr<AnimationClip> clip);
    void Reset() {
        mClip.reset();
        mTargets.clear();
    }
    const std::shared_ptr<AnimationClip>& clip() const { return mClip; }
    // Sets every bound property to its curve's value at clip time `time`.
    void Sample(float time) const;

    // Whether `property` is one a curve can drive.
    static bool Drivable(const std::string& property);

private:
    enum class Channel { Position, Euler, Scale };
    struct Target {
        Handle<Transform> transform;
        Channel channel;
        int axis;
        std::size_t binding;  // index into the clip's bindings (they may grow)
    };
    std::shared_ptr<AnimationClip> mClip;
    std::vector<Target> mTargets;
};

}  // namespace gs
