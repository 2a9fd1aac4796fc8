#pragma once
// The states an Animator moves between: layers, each with named states that
// each play one clip at a speed, and the state a layer starts in.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

namespace gs {

class AnimatorController : public Object {
public:
    struct State {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<AnimationClip> clip;  // may be empty: the state animates nothing
        float speed = 1.0f;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;  // -1 without states
    };

    explicit AnimatorController(std::string name = "") : Object(std::move(name)) {}
    static constexpr std::string_view kTypeName = "RuntimeAnimatorController";
    std::string_view TypeName() const override { return kTypeName; }

    // {"name", "layers": [{"name", "defaultState" (a state's name; default:
    // the first), "states": [{"name", "clip" (a clip, AnimationClip::
    // FromDocument), "speed"}]}]}; or {"states": [...], "defaultState"} for one
    // layer named "Base Layer". Throws SceneDocumentError naming what is wrong.
    static std::shared_ptr<AnimatorController> FromDocument(const nlohmann::json& value);

    std::vector<Layer> layers;

    // Every clip of every state, in order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
    // The index of the state of that hash in `layer`, or -1.
    int FindState(int layer, int nameHash) const;
};

}  // namespace gs
