// LuaBehaviour, Injection and the long-press records as scripts see them.
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "scripting/lua/Binding.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaEvent.h"
#include "scripting/LuaLongPressEvent.h"
#include "scripting/Wraps.h"

namespace gs {

// Describes four native types to Lua: two small records, a long-press tracker and the LuaBehaviour
// component. Plain data is bound as fields, while values that need a step on reading or writing go
// through getters and setters. The handlers are bound straight to member functions, so a script
// call runs the same C++ method that native code would.
void RegisterLuaBehaviour(lua_State* L) {
    using lua::ClassBuilder;
    using lua::LuaRef;

    ClassBuilder<Injection>(L, "Injection")
        .Constructor<void(), void(std::string, GameObject*)>()
        .Field("name", &Injection::name)
        .Property("value", &Injection::GetValue, &Injection::SetValue);

    // The arguments arrive by value and are moved into the record, avoiding a second copy of the
    // callback and its data.
    ClassBuilder<LuaEvent>(L, "LuaEvent")
        .Factory([] { return LuaEvent{}; },
                 [](LuaEventCallBack callBack, LuaRef data) { return LuaEvent{std::move(callBack), std::move(data)}; })
        .Field("callBack", &LuaEvent::callBack)
        .Field("data", &LuaEvent::data);
    // The factory requires a GameObject argument, and `go` has no setter here, so a script cannot
    // assign another one later.
    ClassBuilder<LuaLongPressEvent>(L, "LuaLongPressEvent")
        .Factory([](GameObject* go) { return LuaLongPressEvent(go); })
        .Property("go", &LuaLongPressEvent::go)
        .Field("longPressBeginEvents", &LuaLongPressEvent::longPressBeginEvents)
        .Field("longPressEndEvents", &LuaLongPressEvent::longPressEndEvents)
        .Field("touchDownTimeStamp", &LuaLongPressEvent::touchDownTimeStamp)
        .Field("longPressed", &LuaLongPressEvent::longPressed)
        .Method("OnTouchDown", &LuaLongPressEvent::OnTouchDown)
        .Method("OnTouchUp", &LuaLongPressEvent::OnTouchUp);

    using B = LuaBehaviour;
    // mInjections is read as a copy of the vector and written as a whole. Adding to the list a
    // script has read does not change the component until the list is assigned back.
    ClassBuilder<B>(L, B::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("GetLuaModule", [](const B& b) { return b.GetLuaModule(); })
        .Method("SetAssetCompleteName", &B::SetAssetCompleteName)
        .Method("GetAssetCompleteName", [](const B& b) { return b.GetAssetCompleteName(); })
        .Method("OnButtonClick", &B::OnButtonClick)
        .Method("OnEvent", &B::OnEvent)
        .Method("OnClick", &B::OnClick)
        .Method("OnSelect", &B::OnSelect)
        .Method("OnPointerDown", &B::OnPointerDown)
        .Method("OnDrag", &B::OnDrag)
        .Method("OnBeginDrag", &B::OnBeginDrag)
        .Method("OnEndDrag", &B::OnEndDrag)
        .Method("OnPointerUp", &B::OnPointerUp)
        .Method("OnPointerExit", &B::OnPointerExit)
        .Method("OnLongPressBegin", &B::OnLongPressBegin)
        .Method("OnLongPressEnd", &B::OnLongPressEnd)
        .Property("mLuaScriptAsset", &B::GetLuaScriptAsset, &B::SetLuaScriptAsset)
        .Field("mLuaScript", &B::mLuaScript)
        .Property("mInjections", [](const B& b) { return b.mInjections; },
                  [](B& b, std::vector<Injection> injections) { b.mInjections = std::move(injections); });
}

}  // namespace gs
