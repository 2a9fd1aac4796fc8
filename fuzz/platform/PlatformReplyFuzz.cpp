// Any bytes as a platform reply: refused, or turned into a Lua table and
// read as text, with the Lua stack left as it was and bounded work.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/JsonToLua.h"
#include "platform/PlatformText.h"
#include "scripting/lua/LuaState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static gs::lua::LuaState state;
    lua_State* L = state.get();
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto reply = gs::PlatformText::ParseObject(body);
    if (!reply) return 0;
    int top = lua_gettop(L);
    {
        gs::lua::LuaRef t = gs::JsonToLua::ToRef(L, *reply);
        if (!t.IsTable() || lua_gettop(L) != top) std::abort();
    }
    for (const auto& [key, value] : reply->items()) (void)gs::PlatformText::TextForm(value);
    gs::lua::CollectReleased(L);
    return 0;
}
