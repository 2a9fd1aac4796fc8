#pragma once
// Asks the scripts' sound manager for the click sound ("PlaySound", with the
// UI root object, through which the manager plays it) whenever its button is
// clicked or its toggle is switched on. Switching the toggle off makes no
// sound. What it listens to is bound at creation.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "scene/SoundType.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class Button;
class Toggle;

class ButtonSound : public Component {
public:
    static constexpr std::string_view kTypeName = "ButtonSound";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: m_SoundType (0 Click), button and toggle (references to objects
    // carrying a Button and a Toggle).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Awake() override;

    // Calls "PlaySound" with the UI root; nothing without the root, the
    // table or the function.
    void Play();

    // Where the UI root object comes from (the game manager's, set at start).
    using UIRootSource = std::function<GameObject*()>;
    static void SetUIRootSource(UIRootSource source);

    SoundType m_SoundType = SoundType::Click;
    Handle<Button> button;
    Handle<Toggle> toggle;
    lua::LuaRef mLuaSoundManager;
    lua::LuaRef mPlaySound;
    Handle<GameObject> uiSystem;
};

}  // namespace gs
