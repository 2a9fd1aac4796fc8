#include "scripting/LuaBehaviour.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneDocument.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/LuaManager.h"
#include "shell/LogManager.h"

namespace gs {

namespace {

lua::LuaRef FunctionOf(const lua::LuaRef& module, std::string_view name) {
    lua::LuaRef fn = module.Get(name);
    // A field of another kind would fail on every call; it counts as missing.
    return fn.IsFunction() ? fn : lua::LuaRef();
}

}  // namespace

void LuaBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "mLuaScript", mLuaScript);
    if (auto it = f.find("mInjections"); it != f.end() && !it->is_null()) {
        if (!it->is_array()) throw SceneDocumentError("field 'mInjections' must be an array of {\"name\", \"value\"}");
        std::vector<Injection> injections;
        for (const auto& item : *it) {
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
                throw SceneDocumentError("field 'mInjections': each entry needs a string \"name\"");
            GameObject* value = item.contains("value") ? refs.Resolve(item["value"]) : nullptr;
            injections.emplace_back(item["name"].get<std::string>(), value);
        }
        mInjections = std::move(injections);
    }
    if (auto it = f.find("mLuaScriptAsset"); it != f.end() && !it->is_null())
        throw SceneDocumentError("field 'mLuaScriptAsset' can only be null in a document; scripts set it");
}

void LuaBehaviour::Awake() {
    std::string name;
    std::string source;
    try {
        source = ResourceManager::GetInstance().LoadLuaScript(mLuaScript, name);
    } catch (const std::exception& e) {
        // A script that does not decipher: the object goes on without it.
        LogManager::GetInstance().LogError("script " + mLuaScript + " cannot be loaded: " + e.what());
        return;
    }
    if (source.empty()) return;
    mLuaEnv = LuaManager::GetInstance().Env();
    auto results = lua::RunChunk(mLuaEnv, source, name);
    if (IsDestroyed()) return;  // the chunk destroyed this object at once
    if (!results || results->empty()) {
        Console::LogError("Lua脚本没有返回Table对象：" + mLuaScript);
        return;
    }
    if (!results->front().IsTable()) return;
    mLuaModule = results->front();
    for (const Injection& injection : mInjections) mLuaModule.Set(injection.name, injection.GetValue());
    mLuaModule.Set("module", this);
    mLuaModule.Set("gameObject", gameObject());
    ReadModuleFunctions();
    mLongPressEvents.clear();
    CallModule(mLuaAwake);
}

void LuaBehaviour::ReadModuleFunctions() {
    if (!mLuaModule) return;
    mLuaAwake = FunctionOf(mLuaModule, "Awake");
    mLuaOnEnable = FunctionOf(mLuaModule, "OnEnable");
    mLuaStart = FunctionOf(mLuaModule, "Start");
    mLuaUpdate = FunctionOf(mLuaModule, "Update");
    mLuaOnDestroy = FunctionOf(mLuaModule, "OnDestroy");
    mLuaOnDisable = FunctionOf(mLuaModule, "OnDisable");
}

void LuaBehaviour::CallModule(const lua::LuaRef& fn) {
    if (!mLuaModule || !fn) return;
    // Copies: the call may run OnDestroy (an immediate destroy) and clear ours.
    lua::LuaRef f = fn, module = mLuaModule;
    lua::Call(mLuaEnv, f, module);
}

void LuaBehaviour::OnEnable() { CallModule(mLuaOnEnable); }
void LuaBehaviour::Start() { CallModule(mLuaStart); }
void LuaBehaviour::OnDisable() { CallModule(mLuaOnDisable); }

void LuaBehaviour::Update() {
    if (WatchesLongPress()) CheckLongPress();
    if (mLuaUpdate && mLuaModule) {
        // The frame loop's own call: the pinned message handler serves it.
        lua::CallFromHost(mLuaEnv, mLuaUpdate, mLuaModule, static_cast<double>(Time::deltaTime()) * 1000.0);
    }
}

// One protected call for the run; inside it, a plain call for each update,
// so that a failure unwinds (longjmp) to the protected call. Nothing between
// the two may hold an object with a destructor: Steps holds only pointers,
// and the long-press check, which does, is declined to the world.
class LuaBehaviour::Updates final : public UpdateRunner {
public:
    void Run(UpdateRun& run) override {
        auto* first = static_cast<LuaBehaviour*>(run.Next());
        if (!first) return;
        lua_State* L = first->mLuaUpdate.State();
        if (!L) {
            // No update of its own (it may still watch long presses).
            run.Decline();
            return;
        }
        // The frame loop's own call: the pinned message handler serves it.
        assert(lua_tocfunction(L, 1) == &lua::detail::MessageHandler);
        for (LuaBehaviour* next = first;;) {
            lua_pushcfunction(L, &Steps);
            lua_pushlightuserdata(L, &run);
            lua_pushlightuserdata(L, next);
            if (lua_pcall(L, 2, 0, 1) == LUA_OK) return;
            lua::detail::ReportTopError(L);  // one update failed; the rest of the run goes on
            next = nullptr;
        }
    }

private:
    // (run, first): updates `first` (when not null), then every component
    // the run gives, each with "Update"(module, milliseconds).
    static int Steps(lua_State* L) {
        auto& run = *static_cast<UpdateRun*>(lua_touserdata(L, 1));
        auto* b = static_cast<LuaBehaviour*>(lua_touserdata(L, 2));
        lua_settop(L, 0);
        const double ms = static_cast<double>(Time::deltaTime()) * 1000.0;
        for (; b || (b = static_cast<LuaBehaviour*>(run.Next())); b = nullptr) {
            if (b->WatchesLongPress()) {
                run.Decline();
                return 0;
            }
            if (b->mLuaUpdate.State() != L || !b->mLuaModule) continue;
            b->mLuaUpdate.Push(L);
            b->mLuaModule.Push(L);
            lua_pushnumber(L, ms);
            lua_call(L, 2, 0);
        }
        return 0;
    }
};

UpdateRunner* LuaBehaviour::Runner() const {
    static Updates updates;
    return &updates;
}

void LuaBehaviour::OnDestroy() {
    if (mLuaModule) CallModule(mLuaOnDestroy);
    mLuaAwake.Reset();
    mLuaOnEnable.Reset();
    mLuaOnDisable.Reset();
    mLuaStart.Reset();
    mLuaUpdate.Reset();
    mLuaOnDestroy.Reset();
    mLuaModule.Reset();
    mInjections.clear();
    mLongPressEvents.clear();
    mBindings.clear();
}

void LuaBehaviour::CallEach(const std::vector<LuaEvent>& events) {
    // By index up to the count at the start: a callback may bind more.
    const std::size_t n = events.size();
    for (std::size_t i = 0; i < n && i < events.size() && mLuaModule; ++i) {
        LuaEvent e = events[i];
        if (e.callBack) e.callBack(mLuaModule, std::nullopt, e.data);
    }
}

void LuaBehaviour::CheckLongPress() {
    std::vector<std::shared_ptr<LuaLongPressEvent>> entries;
    entries.reserve(mLongPressEvents.size());
    for (const auto& [id, e] : mLongPressEvents) entries.push_back(e);
    const float now = Time::realtimeSinceStartup();
    bool gone = false;
    for (const auto& e : entries) {
        if (!mLuaModule) return;  // a callback destroyed this component
        if (!e->go()) {
            // The watched object is gone: a press that had become long ends.
            gone = true;
            e->touchDownTimeStamp = -1.0f;
            if (!e->longPressed) continue;
        }
        if (!e->longPressed) {
            if (e->IsTouchDown() && now - e->touchDownTimeStamp > LuaLongPressEvent::kLongPressTime) {
                e->longPressed = true;
                CallEach(e->longPressBeginEvents);
            }
        } else if (!e->IsTouchDown()) {
            e->longPressed = false;
            CallEach(e->longPressEndEvents);
        }
    }
    if (gone) std::erase_if(mLongPressEvents, [](const auto& kv) { return !kv.second->go(); });
}

void LuaBehaviour::OnEvent(GameObject* obj, EventTriggerType kind, LuaEventCallBack luaCallBack, lua::LuaRef data) {
    if (!obj || obj->IsDestroyed() || !mLuaModule) return;
    auto binding = std::make_shared<LuaEvent>(LuaEvent{std::move(luaCallBack), std::move(data)});
    mBindings.push_back(binding);
    std::weak_ptr<LuaEvent> weak = binding;
    Handle<LuaBehaviour> self = this;
    EventTrigger::Get(obj)->AddEntry(kind, [weak, self](PointerEventData& eventData) {
        auto e = weak.lock();
        LuaBehaviour* owner = self.Get();
        if (!e || !owner || !e->callBack) return;
        lua::LuaRef module = owner->mLuaModule;
        if (module) e->callBack(module, eventData, e->data);
    });
}

void LuaBehaviour::OnButtonClick(GameObject* obj, LuaEventCallBack luaCallBack) {
    if (!obj || obj->IsDestroyed() || !mLuaModule) return;
    auto* button = obj->GetComponent<Button>();
    if (!button) button = obj->AddComponent<Button>();
    std::uint64_t key = luaCallBack.Identity();
    auto binding = std::make_shared<LuaEvent>(LuaEvent{std::move(luaCallBack), {}});
    mBindings.push_back(binding);
    std::weak_ptr<LuaEvent> weak = binding;
    Handle<LuaBehaviour> self = this;
    // Keyed by the function's identity, so onClick:RemoveListener(fn) finds it.
    button->onClick.AddListener(
        [weak, self] {
            auto e = weak.lock();
            LuaBehaviour* owner = self.Get();
            if (!e || !owner || !e->callBack) return;
            lua::LuaRef module = owner->mLuaModule;
            if (module) e->callBack(module, std::nullopt, lua::LuaRef());
        },
        key);
}

LuaLongPressEvent* LuaBehaviour::LongPressOf(GameObject* obj) {
    auto [it, added] = mLongPressEvents.try_emplace(obj->GetInstanceID());
    if (added) {
        it->second = std::make_shared<LuaLongPressEvent>(obj);
        std::weak_ptr<LuaLongPressEvent> weak = it->second;
        EventTrigger* trigger = EventTrigger::Get(obj);
        trigger->AddEntry(EventTriggerType::PointerDown, [weak](PointerEventData&) {
            if (auto e = weak.lock()) e->OnTouchDown();
        });
        auto up = [weak](PointerEventData&) {
            if (auto e = weak.lock()) e->OnTouchUp();
        };
        trigger->AddEntry(EventTriggerType::PointerUp, up);
        trigger->AddEntry(EventTriggerType::PointerExit, up);
    }
    return it->second.get();
}

void LuaBehaviour::OnLongPressBegin(GameObject* obj, LuaEventCallBack luaCallBack, lua::LuaRef data) {
    if (!obj || obj->IsDestroyed() || !mLuaModule) return;
    LongPressOf(obj)->longPressBeginEvents.push_back({std::move(luaCallBack), std::move(data)});
}

void LuaBehaviour::OnLongPressEnd(GameObject* obj, LuaEventCallBack luaCallBack, lua::LuaRef data) {
    if (!obj || obj->IsDestroyed() || !mLuaModule) return;
    LongPressOf(obj)->longPressEndEvents.push_back({std::move(luaCallBack), std::move(data)});
}

TextAsset* LuaBehaviour::GetLuaScriptAsset() const { return mLuaScriptAsset.Get(); }

void LuaBehaviour::SetLuaScriptAsset(TextAsset* asset) { mLuaScriptAsset = asset; }

}  // namespace gs
