#pragma once
// Plays clips on its object (the clip animation): one clip at a time, from
// its start, advanced by the frame time. A clip that does not loop stops
// playing at its end (ClampForever holds the last frame and keeps playing).
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/Component.h"

namespace gs {

class Animation : public Component {
public:
    static constexpr std::string_view kTypeName = "Animation";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: clips (an array of clips, AnimationClip::FromDocument), clip
    // (the default clip's name; default: the first), playAutomatically.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // With playAutomatically and a default clip, plays it (each time the
    // animation is enabled, so before any component's first frame).
    void OnEnable() override;
    void Update() override;

    bool playAutomatically = true;
    // The default clip (may be nullptr).
    std::shared_ptr<AnimationClip> clip;

    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name);
    // The clip of that name, or nullptr.
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(mClips.size()); }

    // Plays the default clip; false without one.
    bool Play();
    // Plays the named clip from its start; false (and nothing changes) when
    // there is none.
    bool Play(const std::string& name);
    // Stops whatever plays, where it stands.
    void Stop();
    // Stops the named clip if it is the one playing.
    void Stop(const std::string& name);
    bool isPlaying() const { return mPlaying; }
    bool IsPlaying(const std::string& name) const;
    // Seconds since the playing clip started.
    float time() const { return mTime; }

private:
    bool PlayClip(std::shared_ptr<AnimationClip> c);

    std::vector<std::shared_ptr<AnimationClip>> mClips;
    ClipSampler mSampler;
    float mTime = 0.0f;
    bool mPlaying = false;
};

}  // namespace gs
