#pragma once
// The widgets' callbacks from scripts: a Lua function taking (table, ...)
// as the widget's delegate, keyed by the function's identity, so that a
// script removes it with the same function (obj.event:Remove(fn)).
#include <cstdint>
#include <functional>

#include "engine/ui/UIEvent.h"
#include "scripting/lua/Binding.h"

namespace gs::widgets {

template <class... A>
using LuaListener = lua::Callback<void(lua::LuaRef, A...)>;

template <class... A>
std::function<void(const lua::LuaRef&, A...)> Delegate(LuaListener<A...> fn) {
    if (!fn) return {};
    return [fn = std::move(fn)](const lua::LuaRef& table, A... args) { fn(table, args...); };
}

template <class... A>
void Add(UIEvent<const lua::LuaRef&, A...>& event, const LuaListener<A...>& fn) {
    event.AddListener(Delegate(fn), fn.Identity());
}

template <class... A>
void Remove(UIEvent<const lua::LuaRef&, A...>& event, const LuaListener<A...>& fn) {
    event.RemoveListener(fn.Identity());
}

}  // namespace gs::widgets
