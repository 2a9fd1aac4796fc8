/*
 * Builds a controller from its document value and answers lookups on the result. FromDocument
 * accepts either a list of layers or a single layer written inline, and passes each one to
 * ReadLayer, which parses the states and settles the default. State hashes are computed once at
 * load, so that FindState compares plain integers. Malformed input throws, and the half-built
 * controller is discarded.
 */
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/JsonFields.h"

namespace gs {

namespace {
// `name` is the fallback, replaced when the document names the layer. It is settled first because
// the error messages below quote it.
AnimatorController::Layer ReadLayer(const nlohmann::json& v, std::string name) {
    AnimatorController::Layer layer;
    layer.name = std::move(name);
    ReadField(v, "name", layer.name);
    if (auto states = v.find("states"); states != v.end()) {
        if (!states->is_array()) throw SceneDocumentError("layer '" + layer.name + "': states must be an array");
        for (const auto& s : *states) {
            AnimatorController::State state;
            ReadField(s, "name", state.name);
            // Must be the same hash that Animator::Play applies to a name, or playing by name
            // would find nothing.
            state.nameHash = Animator::StringToHash(state.name);
            ReadField(s, "speed", state.speed);
            if (s.is_object())
                if (auto clip = s.find("clip"); clip != s.end() && !clip->is_null())
                    state.clip = AnimationClip::FromDocument(*clip);
            layer.states.push_back(std::move(state));
        }
    }
    layer.defaultState = layer.states.empty() ? -1 : 0;
    std::string first;
    if (ReadField(v, "defaultState", first)) {
        // Reset to -1 so that a name matching no state is told apart from the first state, index
        // 0.
        layer.defaultState = -1;
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == first) layer.defaultState = static_cast<int>(i);
        if (layer.defaultState < 0)
            throw SceneDocumentError("layer '" + layer.name + "': defaultState names no state: " + first);
    }
    return layer;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromDocument(const nlohmann::json& v) {
    if (!v.is_object()) throw SceneDocumentError("an animator controller must be an object");
    std::string name;
    ReadField(v, "name", name);
    auto c = std::make_shared<AnimatorController>(name);
    if (auto layers = v.find("layers"); layers != v.end()) {
        if (!layers->is_array()) throw SceneDocumentError("controller '" + name + "': layers must be an array");
        // An unnamed layer is called by its position: the third one becomes "Layer 2".
        for (const auto& l : *layers) c->layers.push_back(ReadLayer(l, "Layer " + std::to_string(c->layers.size())));
    } else {
        c->layers.push_back(ReadLayer(v, "Base Layer"));
        // In the inline form "name" belongs to the controller, yet ReadLayer has just read it as
        // the layer's, so the fixed name is put back.
        c->layers.back().name = "Base Layer";
    }
    return c;
}

// Gives one entry per state that has a clip, without removing repeats.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const auto& l : layers)
        for (const auto& s : l.states)
            if (s.clip) out.push_back(s.clip);
    return out;
}

// A layer out of range gives -1 like an unknown hash, so callers need no check of their own. If
// two states share a hash, the first is returned.
int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

}  // namespace gs
