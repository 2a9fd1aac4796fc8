#pragma once
// Plays the states of its controller, one per layer: each layer starts in
// its default state and moves only when asked (Play). A state's time runs
// at the frame time x speed x the state's speed; its clip is sampled every
// frame, the later layers over the earlier. Speed 0 holds every layer.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/Component.h"

namespace gs {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Layer.State"
    float normalizedTime = 0.0f;  // whole passes done plus the part of this one
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    std::string name;  // the state's name ("" without a state)

    bool IsName(const std::string& n) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 1.0f;
};

class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: controller (see AnimatorController::FromDocument), speed.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Awake() override;
    void Update() override;
    // Steps every layer by `deltaTime` seconds (x speed).
    void Update(float deltaTime);

    // A stable 32-bit number for a state name (what the Play overloads and
    // the state infos carry).
    static int StringToHash(const std::string& name);

    float speed = 1.0f;
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return mController; }
    // Every layer goes to its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;  // -1 when there is none
    bool HasState(int layer, int stateNameHash) const;

    // Goes to the state at once, `normalizedTime` into it. Layer -1: the
    // first layer that has the state. A state that is not there changes
    // nothing and returns false.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    bool Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);

    // The layer's current state (an empty info for a layer that is not there).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The clip the layer's state plays (none: an empty list).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

private:
    struct LayerState {
        int state = -1;
        float time = 0.0f;
        ClipSampler sampler;
    };
    void Enter(int layer, int state, float normalizedTime);
    const AnimatorController::State* StateOf(int layer) const;

    std::shared_ptr<AnimatorController> mController;
    std::vector<LayerState> mLayers;
};

}  // namespace gs
