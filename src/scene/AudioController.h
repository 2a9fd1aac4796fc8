#pragma once
// Registers its object's sound with the scripts' sound manager before the
// first frame: as a plain sound ("PlaySound"), or as a 3D background sound
// ("Play3DBgSound") that is at full volume while the listener is no farther
// than the main camera's depth distance from it and falls linearly to
// silence over the next reduceValue units. A 3D background sound is taken
// off the manager's list ("RemoveFromList") when the object goes.
#include "engine/core/Component.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class AudioController : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioController";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: is3DBgSound, reduceValue.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Start() override;
    void OnDestroy() override;

    lua::LuaRef mLuaSoundManager;
    lua::LuaRef mPlaySound;
    bool is3DBgSound = false;
    float reduceValue = 0.5f;
};

}  // namespace gs
