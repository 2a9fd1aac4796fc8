/*
 * Runs one state machine per controller layer and writes the sampled poses to the object's
 * transforms. SetRuntimeAnimatorController builds mLayers in step with the controller's layers,
 * and Awake calls it with whatever ApplyFields stored. Play resolves a name or hash to a state
 * index and hands it to Enter, which binds the clip; Update then advances the clock and samples.
 * The queries go through StateOf, which absorbs bad indexes.
 */
#include "engine/animation/Animator.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

bool AnimatorStateInfo::IsName(const std::string& n) const {
    // The name check comes first, so an info taken from a missing layer matches nothing. "Idle"
    // matches by short name, "Base Layer.Idle" by the full path hash.
    return !name.empty() && (n == name || Animator::StringToHash(n) == shortNameHash || Animator::StringToHash(n) == fullPathHash);
}

int Animator::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned char, so non-ASCII names hash alike whether plain char is signed
    // or not; the unsigned product wraps modulo 2^32.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The result may be negative, so its sign says nothing about whether a state exists.
    return static_cast<int>(h);
}

// Only stores the controller; the layers are not built until Awake, so fields must be applied
// before it.
void Animator::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "speed", speed);
    if (f.is_object())
        if (auto c = f.find("controller"); c != f.end() && !c->is_null())
            mController = AnimatorController::FromDocument(*c);
}

void Animator::Awake() { SetRuntimeAnimatorController(mController); }

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    mController = std::move(controller);
    // Cleared before the null check, so that removing the controller also drops every layer and
    // its sampler.
    mLayers.clear();
    if (!mController) return;
    mLayers.resize(mController->layers.size());
    for (std::size_t i = 0; i < mLayers.size(); ++i) Enter(static_cast<int>(i), mController->layers[i].defaultState, 0.0f);
}

// Counts the playing layers, not the controller's. This bound is also used to index the
// controller's list, which must therefore not shrink while it is set here.
int Animator::layerCount() const { return static_cast<int>(mLayers.size()); }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return mController->layers[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(const std::string& name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (mController->layers[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

bool Animator::HasState(int layer, int stateNameHash) const {
    return mController && mController->FindState(layer, stateNameHash) >= 0;
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    return Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!mController) return false;
    // Any negative layer means a search, and the first layer holding the state wins.
    if (layer < 0) {
        for (int i = 0; i < layerCount(); ++i)
            if (HasState(i, stateNameHash)) return Play(stateNameHash, i, normalizedTime);
        return false;
    }
    int state = mController->FindState(layer, stateNameHash);
    if (state < 0 || layer >= layerCount()) return false;
    Enter(layer, state, normalizedTime);
    return true;
}

// Expects a valid layer index; a state of -1 is allowed and leaves the layer idle.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& ls = mLayers[static_cast<std::size_t>(layer)];
    // Must be set before StateOf, which looks the state up through this field.
    ls.state = state;
    const AnimatorController::State* s = StateOf(layer);
    float length = s && s->clip ? s->clip->length : 0.0f;
    // Kept in seconds and unwrapped: 1.5 into a 2 second clip gives 3.
    ls.time = normalizedTime * length;
    if (gameObject() && s) {
        ls.sampler.Bind(*gameObject(), s->clip);
        // Sampling here shows the new pose at once instead of after the next Update.
        ls.sampler.Sample(s->clip ? s->clip->WrapTime(ls.time) : 0.0f);
    } else {
        ls.sampler.Reset();
    }
}

const AnimatorController::State* Animator::StateOf(int layer) const {
    if (!mController || layer < 0 || layer >= layerCount()) return nullptr;
    int state = mLayers[static_cast<std::size_t>(layer)].state;
    const auto& states = mController->layers[static_cast<std::size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(state)] : nullptr;
}

void Animator::Update() { Update(Time::deltaTime()); }

void Animator::Update(float deltaTime) {
    for (int i = 0; i < layerCount(); ++i) {
        const AnimatorController::State* s = StateOf(i);
        if (!s) continue;
        LayerState& ls = mLayers[static_cast<std::size_t>(i)];
        // The time grows past the clip's length and is wrapped only for sampling, which lets the
        // state info report whole passes. With a step of 0.5, speed 2 and state speed 0.5 it moves
        // 0.5 seconds.
        ls.time += deltaTime * speed * s->speed;
        if (s->clip) ls.sampler.Sample(s->clip->WrapTime(ls.time));
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorController::State* s = StateOf(layer);
    if (!s) return info;
    const LayerState& ls = mLayers[static_cast<std::size_t>(layer)];
    info.name = s->name;
    info.shortNameHash = s->nameHash;
    info.fullPathHash = StringToHash(GetLayerName(layer) + "." + s->name);
    info.speed = s->speed;
    info.length = s->clip ? s->clip->length : 0.0f;
    info.loop = s->clip && s->clip->isLooping();
    // Inverts the scaling done in Enter: 3 seconds in a 2 second clip reads 1.5. A missing or
    // zero-length clip reads 0, avoiding a division by zero.
    info.normalizedTime = info.length > 0.0f ? ls.time / info.length : 0.0f;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorController::State* s = StateOf(layer);
    if (!s || !s->clip) return {};
    // A layer plays a single state without blending, so its one clip has full weight.
    return {AnimatorClipInfo{s->clip, 1.0f}};
}

}  // namespace gs
