// The input limiter as scripts see it: Check, OnValueChange(module, fn)
// (fn(module, text) on every change of the field's text), the cutters, and
// its settings; SplitType as numbers.
#include "engine/ui/InputField.h"
#include "scripting/lua/Binding.h"
#include "ui/CheckInputLength.h"
#include "ui/Wraps.h"

namespace gs {

void RegisterCheckInputLength(lua_State* L) {
    using C = CheckInputLength;
    // Scripts get these four names for the enum, while GetSplitName below takes the type as a
    // plain int.
    lua::EnumBuilder<SplitType>(L, "SplitType")
        .Value("ASCII", SplitType::ASCII)
        .Value("GB", SplitType::GB)
        .Value("Unicode", SplitType::Unicode)
        .Value("UTF8", SplitType::UTF8);
    // Each cutter goes through a small lambda that owns its string argument, so the text handed to
    // the C++ function lives for the whole call.
    lua::ClassBuilder<C>(L, C::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("Check", &C::Check)
        .Method("OnValueChange",
                [](C& c, lua::LuaRef module, lua::Callback<void(lua::LuaRef, std::string)> fn) {
                    // Stays empty when the script passes nil. A lambda wrapped round an empty fn
                    // would itself test as set, so the check has to come before the wrapping.
                    C::ValueChangeCallBack call;
                    // Captures fn by copy, because the parameter ends with this call while the
                    // component may run the callback later.
                    if (fn) call = [fn](const lua::LuaRef& m, const std::string& text) { fn(m, text); };
                    // Both values are moved, so neither may be used after this line.
                    c.OnValueChange(std::move(module), std::move(call));
                })
        .Method("GetSplitName", [](const C& c, int type, std::string text) { return c.GetSplitName(type, text); })
        .Static("SplitStringByASCII", [](std::string v, int n) { return C::SplitStringByASCII(v, n); })
        .Static("SplitStringByGB", [](std::string v, int n) { return C::SplitStringByGB(v, n); })
        .Static("SplitStringByUnicode", [](std::string v, int n) { return C::SplitStringByUnicode(v, n); })
        .Static("SplitStringByUTF8", [](std::string v, int n) { return C::SplitStringByUTF8(v, n); })
        .Property("m_Input", [](const C& c) { return c.m_Input.Get(); }, [](C& c, InputField* f) { c.m_Input = f; })
        .Field("m_CharLimit", &C::m_CharLimit)
        .Field("m_SplitType", &C::m_SplitType);
}

}  // namespace gs
