#pragma once
// A scene component whose behaviour is a Lua module.
//
// At creation it loads the module's script (mLuaScript, a path under the
// script directory with its extension), runs it, and keeps the table the
// chunk returns. The table gets the injections (in array order), then
// module["module"] = this component and module["gameObject"] = its object, so
// an injection named "gameObject" is overwritten. The table's functions
// "Awake", "OnEnable", "Start", "Update", "OnDisable" and "OnDestroy" are
// then called at the matching life-cycle steps with the table as their first
// argument; "Update" also gets the last frame's duration in milliseconds.
//
// Without a module (script missing or empty, a script that does not
// decipher: one error line in the log, a chunk that returned a non-table, or
// nothing: the last writes "Lua脚本没有返回Table对象：" and the path to the
// engine console) every step and operation does nothing. Script errors go to
// the environment's error sink and the component goes on.
//
// Bindings made through this component (UI events, button clicks, long
// presses of any object) call back with the module table first. They belong
// to this component: once it is destroyed they do nothing and their Lua
// functions are let go of, even when the watched object lives on.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventTriggerType.h"
#include "scripting/Injection.h"
#include "scripting/lua/LuaRef.h"
#include "scripting/LuaEvent.h"
#include "scripting/LuaLongPressEvent.h"

namespace gs {

class GameObject;
class TextAsset;

class LuaBehaviour : public Component {
    // What every frame's Update reads, declared first: next to the world's
    // own flags in the component's first cache lines, so that a frame of a
    // thousand of them does not miss on several lines of each.
    lua_State* mLuaEnv = nullptr;
    lua::LuaRef mLuaUpdate, mLuaModule;
    // Keyed by the watched object's instance id.
    std::unordered_map<std::int64_t, std::shared_ptr<LuaLongPressEvent>> mLongPressEvents;

public:
    static constexpr std::string_view kTypeName = "LuaBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: mLuaScript (string), mInjections ([{"name": .., "value": {"ref": ..}}]),
    // mLuaScriptAsset (null only: documents cannot name pack objects).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // The long-press check, then "Update"(module, milliseconds).
    void Update() override;
    // The frame's updates of consecutive LuaBehaviours run under one
    // protected call into Lua, not one each: a failing update is reported
    // (with its traceback) and the ones after it still run. One that watches
    // long presses is updated on its own (Update()).
    UpdateRunner* Runner() const override;
    void OnDisable() override;
    // "OnDestroy"(module), then every reference and binding is let go of.
    void OnDestroy() override;

    // The module table; empty without a module.
    const lua::LuaRef& GetLuaModule() const { return mLuaModule; }
    // Takes the six lifecycle functions from the module table again (after a
    // reload gave it new code).
    void ReadModuleFunctions();
    void SetAssetCompleteName(const std::string& prefix, const std::string& name) { mAssetName = prefix + name; }
    const std::string& GetAssetCompleteName() const { return mAssetName; }

    // A click on obj's button (one is added when obj has none) calls
    // luaCallBack(module, nil, nil). Nothing without obj or a module.
    void OnButtonClick(GameObject* obj, LuaEventCallBack luaCallBack);
    // Appends an entry for `kind` to obj's event trigger (one is added when
    // obj has none) that calls luaCallBack(module, eventData, data). Nothing
    // without obj or a module. Binding the same kind twice runs both.
    void OnEvent(GameObject* obj, EventTriggerType kind, LuaEventCallBack luaCallBack, lua::LuaRef data);
    void OnClick(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::PointerClick, std::move(cb), std::move(data)); }
    void OnSelect(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::Select, std::move(cb), std::move(data)); }
    void OnPointerDown(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::PointerDown, std::move(cb), std::move(data)); }
    void OnDrag(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::Drag, std::move(cb), std::move(data)); }
    void OnBeginDrag(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::BeginDrag, std::move(cb), std::move(data)); }
    void OnEndDrag(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::EndDrag, std::move(cb), std::move(data)); }
    void OnPointerUp(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::PointerUp, std::move(cb), std::move(data)); }
    void OnPointerExit(GameObject* obj, LuaEventCallBack cb, lua::LuaRef data) { OnEvent(obj, EventTriggerType::PointerExit, std::move(cb), std::move(data)); }

    // A press on obj that lasts longer than half a second calls the begin
    // callbacks (module, nil, data) once, in the frame it becomes long; its
    // release (pointer up or exit) calls the end callbacks in the next frame.
    // A shorter press calls nothing. The first binding for an object adds its
    // three trigger entries (down, up, exit); later ones only add callbacks.
    void OnLongPressBegin(GameObject* obj, LuaEventCallBack luaCallBack, lua::LuaRef data);
    void OnLongPressEnd(GameObject* obj, LuaEventCallBack luaCallBack, lua::LuaRef data);

    // The text object of the script; kept for scripts, unused here.
    TextAsset* GetLuaScriptAsset() const;
    void SetLuaScriptAsset(TextAsset* asset);

    std::string mLuaScript;
    std::vector<Injection> mInjections;

private:
    class Updates;

    LuaLongPressEvent* LongPressOf(GameObject* obj);
    // Update checks long presses first (and the runner leaves such a one to it).
    bool WatchesLongPress() const { return !mLongPressEvents.empty() && mLuaModule; }
    void CheckLongPress();
    void CallEach(const std::vector<LuaEvent>& events);
    void CallModule(const lua::LuaRef& fn);

    Handle<TextAsset> mLuaScriptAsset;
    lua::LuaRef mLuaAwake, mLuaOnEnable, mLuaOnDisable, mLuaStart, mLuaOnDestroy;
    std::string mAssetName;
    // What the trigger and button listeners on other objects call through;
    // they hold these weakly, so clearing the list disarms them.
    std::vector<std::shared_ptr<LuaEvent>> mBindings;
};

}  // namespace gs
