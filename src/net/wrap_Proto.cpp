// The script surface of Net.Proto.
//
// A Proto's values are std::any, which Lua cannot see into, so the glue fixes
// what a value holds: nil is an empty any; booleans, integers (int64_t),
// other numbers (double) and strings are stored as themselves; a list or
// dictionary made by getNewList/getNewDictionary (or read from another Proto)
// is stored as the shared container, so nesting shares as the C++ side does;
// every other Lua value (a table, a function, a userdata) is kept as a
// reference to that very value. Reading converts back the same way.
//
// The containers reach Lua as small handles (Net.ProtoList and
// Net.ProtoDictionary) over the shared container: writes through any handle
// are seen by every holder, the Proto included. Their members are methods,
// since the binding runtime has no indexing hooks; list positions are
// 1-based, as everywhere else in Lua.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "net/Proto.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Net::Proto;

namespace {

struct ListRef {
    std::shared_ptr<Proto::List> list;
};
struct DictionaryRef {
    std::shared_ptr<Proto::Dictionary> map;
};

Proto::Value ToValue(lua_State* L, const lua::LuaRef& ref) {
    ref.Push(L);
    Proto::Value v;
    switch (lua_type(L, -1)) {
    case LUA_TNIL:
        break;
    case LUA_TBOOLEAN:
        v = lua_toboolean(L, -1) != 0;
        break;
    case LUA_TNUMBER:
        if (lua_isinteger(L, -1))
            v = static_cast<int64_t>(lua_tointeger(L, -1));
        else
            v = static_cast<double>(lua_tonumber(L, -1));
        break;
    case LUA_TSTRING:
        v = lua::Stack<std::string>::Get(L, -1);
        break;
    default:
        if (lua::Stack<ListRef>::Is(L, -1))
            v = lua::Stack<ListRef>::Get(L, -1).list;
        else if (lua::Stack<DictionaryRef>::Is(L, -1))
            v = lua::Stack<DictionaryRef>::Get(L, -1).map;
        else
            v = ref;
        break;
    }
    lua_pop(L, 1);
    return v;
}

// Pushes one value. Values that C++ code stored with a type scripts have no
// form for push as nil.
void PushValue(lua_State* L, const Proto::Value& v) {
    if (!v.has_value()) {
        lua_pushnil(L);
    } else if (auto* b = std::any_cast<bool>(&v)) {
        lua_pushboolean(L, *b);
    } else if (auto* i = std::any_cast<int64_t>(&v)) {
        lua_pushinteger(L, *i);
    } else if (auto* i32 = std::any_cast<int32_t>(&v)) {
        lua_pushinteger(L, *i32);
    } else if (auto* u32 = std::any_cast<uint32_t>(&v)) {
        lua_pushinteger(L, *u32);
    } else if (auto* u16 = std::any_cast<uint16_t>(&v)) {
        lua_pushinteger(L, *u16);
    } else if (auto* d = std::any_cast<double>(&v)) {
        lua_pushnumber(L, *d);
    } else if (auto* f = std::any_cast<float>(&v)) {
        lua_pushnumber(L, static_cast<lua_Number>(*f));
    } else if (auto* s = std::any_cast<std::string>(&v)) {
        lua_pushlstring(L, s->data(), s->size());
    } else if (auto* l = std::any_cast<std::shared_ptr<Proto::List>>(&v)) {
        if (*l) lua::Push(L, ListRef{*l});
        else lua_pushnil(L);
    } else if (auto* m = std::any_cast<std::shared_ptr<Proto::Dictionary>>(&v)) {
        if (*m) lua::Push(L, DictionaryRef{*m});
        else lua_pushnil(L);
    } else if (auto* r = std::any_cast<lua::LuaRef>(&v)) {
        r->Push(L);
    } else {
        lua_pushnil(L);
    }
}

// Position i (1-based) of a list with n elements; end allows n + 1.
size_t Index(int64_t i, size_t n, bool end = false) {
    if (i < 1 || static_cast<uint64_t>(i) > n + (end ? 1 : 0))
        throw std::out_of_range("index " + std::to_string(i) + " outside 1.." + std::to_string(n + (end ? 1 : 0)));
    return static_cast<size_t>(i - 1);
}

}  // namespace

void RegisterProto(lua_State* L) {
    lua::ClassBuilder<ListRef>(L, "Net.ProtoList")
        .Method("Add", [](lua_State* S, ListRef& l, lua::LuaRef v) { l.list->push_back(ToValue(S, v)); })
        .Method("Get",
                [](lua_State* S, const ListRef& l, int64_t i) {
                    PushValue(S, l.list->at(Index(i, l.list->size())));
                    return lua::Pushed{1};
                })
        .Method("Set",
                [](lua_State* S, ListRef& l, int64_t i, lua::LuaRef v) {
                    (*l.list)[Index(i, l.list->size())] = ToValue(S, v);
                })
        .Method("Insert",
                [](lua_State* S, ListRef& l, int64_t i, lua::LuaRef v) {
                    const size_t at = Index(i, l.list->size(), true);
                    l.list->insert(l.list->begin() + static_cast<std::ptrdiff_t>(at), ToValue(S, v));
                })
        .Method("RemoveAt",
                [](ListRef& l, int64_t i) {
                    l.list->erase(l.list->begin() + static_cast<std::ptrdiff_t>(Index(i, l.list->size())));
                })
        .Method("Clear", [](ListRef& l) { l.list->clear(); })
        .Method("ToTable",
                [](lua_State* S, const ListRef& l) {
                    lua_createtable(S, static_cast<int>(l.list->size()), 0);
                    lua_Integer i = 0;
                    for (const auto& v : *l.list) {
                        PushValue(S, v);
                        lua_rawseti(S, -2, ++i);
                    }
                    return lua::Pushed{1};
                })
        .Property("Count", [](const ListRef& l) { return static_cast<int64_t>(l.list->size()); });

    lua::ClassBuilder<DictionaryRef>(L, "Net.ProtoDictionary")
        .Method("Get",
                [](lua_State* S, const DictionaryRef& d, const std::string& key) {
                    auto it = d.map->find(key);
                    if (it == d.map->end()) lua_pushnil(S);
                    else PushValue(S, it->second);
                    return lua::Pushed{1};
                })
        // A nil value removes the key, as assigning nil to a table field does.
        .Method("Set",
                [](lua_State* S, DictionaryRef& d, const std::string& key, lua::LuaRef v) {
                    Proto::Value value = ToValue(S, v);
                    if (value.has_value()) d.map->insert_or_assign(key, std::move(value));
                    else d.map->erase(key);
                })
        .Method("ContainsKey", [](const DictionaryRef& d, const std::string& key) { return d.map->count(key) > 0; })
        .Method("Remove", [](DictionaryRef& d, const std::string& key) { return d.map->erase(key) > 0; })
        .Method("Clear", [](DictionaryRef& d) { d.map->clear(); })
        .Method("ToTable",
                [](lua_State* S, const DictionaryRef& d) {
                    lua_createtable(S, 0, static_cast<int>(d.map->size()));
                    for (const auto& [key, v] : *d.map) {
                        lua_pushlstring(S, key.data(), key.size());
                        PushValue(S, v);
                        lua_rawset(S, -3);
                    }
                    return lua::Pushed{1};
                })
        .Property("Count", [](const DictionaryRef& d) { return static_cast<int64_t>(d.map->size()); });

    lua::ClassBuilder<Proto>(L, "Net.Proto")
        .Factory([] { return Proto(); },
                 [](uint16_t cmd, const DictionaryRef& data) { return Proto(cmd, data.map); })
        .Property("Cmd", [](const Proto& p) { return p.Cmd(); }, [](Proto& p, uint16_t cmd) { p.Cmd(cmd); })
        .Property("Data",
                  [](const Proto& p) {
                      return p.Data() ? std::optional<DictionaryRef>(DictionaryRef{p.Data()}) : std::nullopt;
                  },
                  [](Proto& p, const DictionaryRef& data) { p.Data(data.map); })
        .Static("getNewList", [] { return ListRef{Proto::getNewList()}; })
        .Static("getNewDictionary", [] { return DictionaryRef{Proto::getNewDictionary()}; });
}

}  // namespace gs
