/*
 * Plays one clip at a time through a ClipSampler. Both Play overloads end in PlayClip, which binds
 * the clip and restarts the time; Update then advances, wraps and samples it each frame. Stop only
 * clears the playing flag, so the pose and the time stay as they are.
 */
#include "engine/animation/Animation.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

void Animation::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "playAutomatically", playAutomatically);
    if (f.is_object())
        if (auto clips = f.find("clips"); clips != f.end()) {
            if (!clips->is_array()) throw SceneDocumentError("field 'clips' must be an array of clips");
            // A clips array replaces the whole list and resets the default to its first clip. The
            // "clip" field must therefore be read afterwards, or its choice would be overwritten.
            mClips.clear();
            for (const auto& c : *clips) mClips.push_back(AnimationClip::FromDocument(c));
            clip = mClips.empty() ? nullptr : mClips.front();
        }
    std::string name;
    if (ReadField(f, "clip", name)) {
        clip = GetClip(name);
        if (!clip) throw SceneDocumentError("field 'clip' names no clip of this animation: " + name);
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    // A clip with another name is copied, not renamed, because other holders may share it. Later
    // changes to the original do not reach the copy.
    if (c->GetName() != name) {
        auto renamed = std::make_shared<AnimationClip>(name);
        renamed->length = c->length;
        renamed->wrapMode = c->wrapMode;
        for (const auto& b : c->bindings()) renamed->SetCurve(b.path, b.property, b.curve);
        c = renamed;
    }
    mClips.push_back(std::move(c));
    if (!clip) clip = mClips.back();
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    // With duplicate names the clip added first wins.
    for (const auto& c : mClips)
        if (c->GetName() == name) return c;
    return nullptr;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

bool Animation::Play() { return PlayClip(clip); }

bool Animation::Play(const std::string& name) { return PlayClip(GetClip(name)); }

bool Animation::PlayClip(std::shared_ptr<AnimationClip> c) {
    if (!c || !gameObject()) return false;
    if (mSampler.clip() != c) mSampler.Bind(*gameObject(), c);
    mTime = 0.0f;
    mPlaying = true;
    // Shows the first pose at once instead of waiting for the next Update.
    mSampler.Sample(0.0f);
    return true;
}

void Animation::Stop() { mPlaying = false; }

void Animation::Stop(const std::string& name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    return mPlaying && mSampler.clip() && mSampler.clip()->GetName() == name;
}

void Animation::Update() {
    if (!mPlaying || !mSampler.clip()) return;
    const AnimationClip& c = *mSampler.clip();
    mTime += Time::deltaTime();
    mSampler.Sample(c.WrapTime(mTime));
    // Checked after sampling, so the end pose is applied first: with length 1 and mTime 1.02, a
    // Once clip samples at 1 and then stops.
    if (!c.isLooping() && c.wrapMode != WrapMode::ClampForever && mTime >= c.length) mPlaying = false;
}

}  // namespace gs
