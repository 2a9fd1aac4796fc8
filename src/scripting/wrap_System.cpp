// The language-library helpers scripts use, under the table System:
//
//   System.Object      Equals, ReferenceEquals, ToString, GetType of any value
//   System.Type        a type: Name, FullName, IsInstanceOfType; GetType(name);
//                      the global typeof(classOrName) gives one
//   System.Exception   an error value with a Message: error(System.Exception("x"))
//   System.BitConverter  little-endian numbers in Lua strings (0-based offsets)
//   System.Collections.Hashtable                any keys to any values
//   System.Collections.Generic.List_int          32-bit integers, 0-based
//   System.Collections.Generic.Dictionary_short_stringArray
//                                               16-bit integer -> string array
//
// The typed containers are C++ values (their arguments are checked like any
// bound call); the hashtable holds arbitrary Lua values and is a Lua table
// with methods (see kHashtableSource).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scripting/WrapSupport.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/LuaCall.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::LuaValue;
using wrap::ScriptType;

// ---- Object and Type ----------------------------------------------------------

ScriptType TypeOfValue(lua_State* L, int idx) {
    if (lua::detail::UdHeader* h = lua::detail::ToHeader(L, idx)) return {h->type, {}};
    return {nullptr, luaL_typename(L, idx)};
}

std::string FullName(const ScriptType& t) { return t.info ? t.info->name : t.luaType; }
std::string ShortName(const ScriptType& t) {
    std::string full = FullName(t);
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

bool IsInstance(lua_State* L, const ScriptType& t, int idx) {
    if (!t.info) return !lua::detail::ToHeader(L, idx) && t.luaType == luaL_typename(L, idx);
    return lua::detail::ToPointer(L, idx, *t.info) != nullptr;
}

int ObjectEquals(lua_State* L) {
    lua_settop(L, 2);
    lua_pushboolean(L, lua_compare(L, 1, 2, LUA_OPEQ));
    return 1;
}
int ObjectReferenceEquals(lua_State* L) {
    lua_settop(L, 2);
    lua_pushboolean(L, lua_rawequal(L, 1, 2));
    return 1;
}
int ObjectToString(lua_State* L) {
    lua_settop(L, 1);
    luaL_tolstring(L, 1, nullptr);
    return 1;
}

// typeof(Camera), typeof("Camera"), typeof(aType): a System.Type, or nil for
// a name no bound class has.
int TypeofGlobal(lua_State* L) {
    const lua::TypeInfo* info = nullptr;
    switch (lua_type(L, 1)) {
        case LUA_TTABLE:
            info = lua::ClassTypeAt(L, 1);
            if (!info) return luaL_error(L, "bad argument #1 to 'typeof' (table is not a class)");
            break;
        case LUA_TSTRING:
            info = wrap::ClassByName(L, lua_tostring(L, 1));
            if (!info) {
                lua_pushnil(L);
                return 1;
            }
            break;
        default:
            if (lua::detail::ToPointer(L, 1, lua::TypeOf<ScriptType>())) {
                lua_settop(L, 1);
                return 1;
            }
            return luaL_error(L, "bad argument #1 to 'typeof' (class or type name expected, got %s)",
                              lua::detail::KindName(L, 1));
    }
    lua::Stack<ScriptType>::Push(L, ScriptType{info, {}});
    return 1;
}

bool TypeEqual(const ScriptType& a, const ScriptType& b) { return a.info == b.info && a.luaType == b.luaType; }

int TypeEq(lua_State* L) {
    auto* a = static_cast<ScriptType*>(lua::detail::ToPointer(L, 1, lua::TypeOf<ScriptType>()));
    auto* b = static_cast<ScriptType*>(lua::detail::ToPointer(L, 2, lua::TypeOf<ScriptType>()));
    lua_pushboolean(L, a && b && TypeEqual(*a, *b));
    return 1;
}

void SetFunction(lua_State* L, const char* table, const char* name, lua_CFunction f) {
    lua::detail::PushNamespace(L, table);
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void BindObjectAndType(lua_State* L) {
    ClassBuilder<ScriptType>(L, "System.Type")
        .Property("Name", &ShortName)
        .Property("FullName", &FullName)
        .Method("IsInstanceOfType",
                [](lua_State* S, const ScriptType& t, LuaValue v) { return IsInstance(S, t, v.index); })
        .Static("GetType",
                [](lua_State* S, std::string name) -> std::optional<ScriptType> {
                    if (const lua::TypeInfo* info = wrap::ClassByName(S, name)) return ScriptType{info, {}};
                    return std::nullopt;
                })
        .ToString(&FullName);
    lua_pushcfunction(L, &TypeEq);
    wrap::SetMetamethod(L, lua::TypeOf<ScriptType>(), "__eq");

    struct ObjectTag {};
    ClassBuilder<ObjectTag>(L, "System.Object")
        .Static("GetType", [](lua_State* S, LuaValue v) { return TypeOfValue(S, v.index); });
    SetFunction(L, "System.Object", "Equals", &ObjectEquals);
    SetFunction(L, "System.Object", "ReferenceEquals", &ObjectReferenceEquals);
    SetFunction(L, "System.Object", "ToString", &ObjectToString);
    lua_pushcfunction(L, &TypeofGlobal);
    lua_setglobal(L, "typeof");
}

// ---- Exception ---------------------------------------------------------------

struct ScriptException {
    std::string message;
};

void BindException(lua_State* L) {
    ClassBuilder<ScriptException>(L, "System.Exception")
        .Factory([] { return ScriptException{"Exception of type 'System.Exception' was thrown."}; },
                 [](std::string message) { return ScriptException{std::move(message)}; })
        .Property("Message", [](const ScriptException& e) { return e.message; })
        .Method("ToString", [](const ScriptException& e) { return "System.Exception: " + e.message; })
        .ToString([](const ScriptException& e) { return "System.Exception: " + e.message; });
}

// ---- BitConverter ------------------------------------------------------------

static_assert(std::endian::native == std::endian::little, "BitConverter copies host bytes as little-endian");

template <class T>
T Read(std::string_view bytes, std::optional<std::int64_t> start, const char* op) {
    std::int64_t at = start.value_or(0);
    if (at < 0 || static_cast<std::uint64_t>(at) + sizeof(T) > bytes.size())
        throw std::out_of_range("startIndex " + std::to_string(at) + " is out of range for " +
                                std::to_string(bytes.size()) + " bytes (" + std::to_string(sizeof(T)) + " needed by " +
                                op + ")");
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

template <class T>
std::string Bytes(T v) {
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &v, sizeof(T));
    return out;
}

// GetBytes(v): a Lua integer as Int32, a float as Single, a boolean as one byte.
int GetBytes(lua_State* L) {
    std::string out;
    switch (lua_type(L, 1)) {
        case LUA_TBOOLEAN:
            out = Bytes<std::uint8_t>(lua_toboolean(L, 1) ? 1 : 0);
            break;
        case LUA_TNUMBER:
            if (lua_isinteger(L, 1)) {
                lua_Integer v = lua_tointeger(L, 1);
                if (v < INT32_MIN || v > UINT32_MAX)
                    return luaL_error(L,
                                      "bad argument #1 to 'System.BitConverter.GetBytes' (number out of range; "
                                      "GetBytesInt64 writes 64 bits)");
                out = Bytes(static_cast<std::int32_t>(v));
            } else {
                out = Bytes(static_cast<float>(lua_tonumber(L, 1)));
            }
            break;
        default:
            return luaL_error(L, "bad argument #1 to 'System.BitConverter.GetBytes' (number or boolean expected, got %s)",
                              lua::detail::KindName(L, 1));
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

std::string HexText(std::string_view bytes, std::optional<std::int64_t> start, std::optional<std::int64_t> length) {
    std::int64_t at = start.value_or(0);
    if (at < 0 || static_cast<std::uint64_t>(at) > bytes.size())
        throw std::out_of_range("startIndex " + std::to_string(at) + " is out of range for " +
                                std::to_string(bytes.size()) + " bytes");
    std::int64_t n = length.value_or(static_cast<std::int64_t>(bytes.size()) - at);
    if (n < 0 || static_cast<std::uint64_t>(at + n) > bytes.size())
        throw std::out_of_range("length " + std::to_string(n) + " runs past the " + std::to_string(bytes.size()) +
                                " bytes");
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (std::int64_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(at + i)]);
        if (i) out.push_back('-');
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

void BindBitConverter(lua_State* L) {
    using Start = std::optional<std::int64_t>;
    struct BitConverterTag {};
    ClassBuilder<BitConverterTag>(L, "System.BitConverter")
        .Static("ToBoolean", [](std::string_view b, Start s) { return Read<std::uint8_t>(b, s, "ToBoolean") != 0; })
        .Static("ToInt16", [](std::string_view b, Start s) { return Read<std::int16_t>(b, s, "ToInt16"); })
        .Static("ToUInt16", [](std::string_view b, Start s) { return Read<std::uint16_t>(b, s, "ToUInt16"); })
        .Static("ToInt32", [](std::string_view b, Start s) { return Read<std::int32_t>(b, s, "ToInt32"); })
        .Static("ToUInt32", [](std::string_view b, Start s) { return Read<std::uint32_t>(b, s, "ToUInt32"); })
        .Static("ToInt64", [](std::string_view b, Start s) { return Read<std::int64_t>(b, s, "ToInt64"); })
        .Static("ToUInt64", [](std::string_view b, Start s) { return Read<std::uint64_t>(b, s, "ToUInt64"); })
        .Static("ToSingle", [](std::string_view b, Start s) { return Read<float>(b, s, "ToSingle"); })
        .Static("ToDouble", [](std::string_view b, Start s) { return Read<double>(b, s, "ToDouble"); })
        .Static("ToString", &HexText)
        .Static("GetBytesInt16", [](std::int16_t v) { return Bytes(v); })
        .Static("GetBytesInt32", [](std::int32_t v) { return Bytes(v); })
        .Static("GetBytesInt64", [](std::int64_t v) { return Bytes(v); })
        .Static("GetBytesSingle", [](float v) { return Bytes(v); })
        .Static("GetBytesDouble", [](double v) { return Bytes(v); });
    SetFunction(L, "System.BitConverter", "GetBytes", &GetBytes);
    lua::detail::PushNamespace(L, "System.BitConverter");
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "IsLittleEndian");
    lua_pop(L, 1);
}

// ---- List_int ----------------------------------------------------------------

struct IntList {
    std::vector<std::int32_t> items;
};

constexpr const char* kListName = "System.Collections.Generic.List_int";
constexpr const char* kDictName = "System.Collections.Generic.Dictionary_short_stringArray";

std::size_t CheckedIndex(const IntList& l, std::int64_t i, bool insert = false) {
    std::size_t n = l.items.size() + (insert ? 1 : 0);
    if (i < 0 || static_cast<std::uint64_t>(i) >= n)
        throw std::out_of_range("index " + std::to_string(i) + " is out of range (Count " +
                                std::to_string(l.items.size()) + ")");
    return static_cast<std::size_t>(i);
}

// Integer keys are elements (0-based); any other key goes to the class.
template <class T>
T* Self(lua_State* L) {
    return static_cast<T*>(lua::detail::ToPointer(L, 1, lua::TypeOf<T>()));
}
bool IntegerKey(lua_State* L, lua_Integer& out) {
    if (!lua_isinteger(L, 2)) return false;
    out = lua_tointeger(L, 2);
    return true;
}
// Forwards (obj, key[, value]) to the class's previous handler (upvalue 1).
int Forward(lua_State* L, int nargs, int nresults) {
    lua_pushvalue(L, lua_upvalueindex(1));
    if (lua_type(L, -1) == LUA_TTABLE && nresults == 1) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        return 1;
    }
    for (int i = 1; i <= nargs; ++i) lua_pushvalue(L, i);
    lua_call(L, nargs, nresults);
    return nresults;
}

int ListIndex(lua_State* L) {
    lua_Integer i = 0;
    IntList* l = Self<IntList>(L);
    if (!l || !IntegerKey(L, i)) return Forward(L, 2, 1);
    if (i < 0 || static_cast<std::uint64_t>(i) >= l->items.size())
        return luaL_error(L, "%s: index %I is out of range (Count %I)", kListName, static_cast<LUAI_UACINT>(i),
                          static_cast<LUAI_UACINT>(l->items.size()));
    lua_pushinteger(L, l->items[static_cast<std::size_t>(i)]);
    return 1;
}

int ListNewIndex(lua_State* L) {
    lua_Integer i = 0;
    IntList* l = Self<IntList>(L);
    if (!l || !IntegerKey(L, i)) return Forward(L, 3, 0);
    if (!lua::Stack<std::int32_t>::Is(L, 3))
        return luaL_error(L, "bad value for '%s[%I]' (%s)", kListName, static_cast<LUAI_UACINT>(i),
                          lua_type(L, 3) == LUA_TNUMBER ? lua::detail::IntegerReason<std::int32_t>(L, 3)
                                                        : lua_pushfstring(L, "number expected, got %s",
                                                                          lua::detail::KindName(L, 3)));
    if (i < 0 || static_cast<std::uint64_t>(i) >= l->items.size())
        return luaL_error(L, "%s: index %I is out of range (Count %I)", kListName, static_cast<LUAI_UACINT>(i),
                          static_cast<LUAI_UACINT>(l->items.size()));
    l->items[static_cast<std::size_t>(i)] = lua::Stack<std::int32_t>::Get(L, 3);
    return 0;
}

int ListLen(lua_State* L) {
    IntList* l = Self<IntList>(L);
    lua_pushinteger(L, l ? static_cast<lua_Integer>(l->items.size()) : 0);
    return 1;
}

// pairs(list): index (from 0) and value.
int ListNext(lua_State* L) {
    IntList* l = Self<IntList>(L);
    lua_Integer i = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2) + 1;
    if (!l || i < 0 || static_cast<std::uint64_t>(i) >= l->items.size()) return 0;
    lua_pushinteger(L, i);
    lua_pushinteger(L, l->items[static_cast<std::size_t>(i)]);
    return 2;
}
int ListPairs(lua_State* L) {
    lua_pushcfunction(L, &ListNext);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

// Replaces __index and __newindex of T's instances with f(prev) closures.
void WrapIndexing(lua_State* L, lua::TypeInfo& info, lua_CFunction index, lua_CFunction newindex) {
    lua::detail::PushMetatable(L, info);
    lua_getfield(L, -1, "__index");
    lua_pushcclosure(L, index, 1);
    lua_setfield(L, -2, "__index");
    lua_getfield(L, -1, "__newindex");
    lua_pushcclosure(L, newindex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
    lua::detail::ForgetTrivialValueMetatable(L, info);
}

void BindList(lua_State* L) {
    using Items = std::vector<std::int32_t>;
    ClassBuilder<IntList>(L, kListName)
        .Factory([] { return IntList{}; }, [](Items items) { return IntList{std::move(items)}; },
                 [](std::int64_t capacity) {
                     IntList l;
                     if (capacity > 0 && capacity < (1 << 20)) l.items.reserve(static_cast<std::size_t>(capacity));
                     return l;
                 })
        .Property("Count", [](const IntList& l) { return static_cast<std::int64_t>(l.items.size()); })
        .Method("Add", [](IntList& l, std::int32_t v) { l.items.push_back(v); })
        .Method("AddRange", [](IntList& l, const Items& more) { l.items.insert(l.items.end(), more.begin(), more.end()); },
                [](IntList& l, const IntList& more) {
                    Items copy = more.items;  // the list may be added to itself
                    l.items.insert(l.items.end(), copy.begin(), copy.end());
                })
        .Method("Insert",
                [](IntList& l, std::int64_t i, std::int32_t v) {
                    l.items.insert(l.items.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(l, i, true)), v);
                })
        .Method("RemoveAt",
                [](IntList& l, std::int64_t i) {
                    l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(l, i)));
                })
        .Method("Remove",
                [](IntList& l, std::int32_t v) {
                    auto it = std::find(l.items.begin(), l.items.end(), v);
                    if (it == l.items.end()) return false;
                    l.items.erase(it);
                    return true;
                })
        .Method("Contains",
                [](const IntList& l, std::int32_t v) {
                    return std::find(l.items.begin(), l.items.end(), v) != l.items.end();
                })
        .Method("IndexOf",
                [](const IntList& l, std::int32_t v) -> std::int64_t {
                    auto it = std::find(l.items.begin(), l.items.end(), v);
                    return it == l.items.end() ? -1 : it - l.items.begin();
                })
        .Method("Clear", [](IntList& l) { l.items.clear(); })
        .Method("Sort", [](IntList& l) { std::sort(l.items.begin(), l.items.end()); })
        .Method("Reverse", [](IntList& l) { std::reverse(l.items.begin(), l.items.end()); })
        .Method("ToArray", [](const IntList& l) { return l.items; })
        .ToString([](const IntList& l) { return std::string(kListName) + " (Count " + std::to_string(l.items.size()) + ")"; });
    WrapIndexing(L, lua::TypeOf<IntList>(), &ListIndex, &ListNewIndex);
    lua_pushcfunction(L, &ListLen);
    wrap::SetMetamethod(L, lua::TypeOf<IntList>(), "__len");
    lua_pushcfunction(L, &ListPairs);
    wrap::SetMetamethod(L, lua::TypeOf<IntList>(), "__pairs");
}

// ---- Dictionary_short_stringArray ------------------------------------------

struct ShortStrings {
    std::map<std::int16_t, std::vector<std::string>> items;
};
using Strings = std::vector<std::string>;

int DictIndex(lua_State* L) {
    ShortStrings* d = Self<ShortStrings>(L);
    if (!d || !lua::Stack<std::int16_t>::Is(L, 2)) return Forward(L, 2, 1);
    auto it = d->items.find(lua::Stack<std::int16_t>::Get(L, 2));
    if (it == d->items.end()) {
        lua_pushnil(L);
        return 1;
    }
    lua::Stack<Strings>::Push(L, it->second);
    return 1;
}

int DictNewIndex(lua_State* L) {
    ShortStrings* d = Self<ShortStrings>(L);
    if (!d || !lua::Stack<std::int16_t>::Is(L, 2)) return Forward(L, 3, 0);
    auto key = lua::Stack<std::int16_t>::Get(L, 2);
    if (lua_isnil(L, 3)) {
        d->items.erase(key);
        return 0;
    }
    if (!lua::Stack<Strings>::Is(L, 3)) {
        const char* reason = lua::Stack<Strings>::Reason(L, 3);
        return luaL_error(L, "bad value for '%s[%d]' (%s)", kDictName, static_cast<int>(key),
                          reason ? reason : lua_pushfstring(L, "table expected, got %s", lua::detail::KindName(L, 3)));
    }
    d->items[key] = lua::Stack<Strings>::Get(L, 3);
    return 0;
}

int DictLen(lua_State* L) {
    ShortStrings* d = Self<ShortStrings>(L);
    lua_pushinteger(L, d ? static_cast<lua_Integer>(d->items.size()) : 0);
    return 1;
}

// pairs(dict): keys in ascending order, each with a table of its strings.
int DictNext(lua_State* L) {
    ShortStrings* d = Self<ShortStrings>(L);
    if (!d) return 0;
    auto it = lua_isnil(L, 2) ? d->items.begin() : d->items.upper_bound(static_cast<std::int16_t>(lua_tointeger(L, 2)));
    if (it == d->items.end()) return 0;
    lua_pushinteger(L, it->first);
    lua::Stack<Strings>::Push(L, it->second);
    return 2;
}
int DictPairs(lua_State* L) {
    lua_pushcfunction(L, &DictNext);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

void BindDictionary(lua_State* L) {
    using Key = std::int16_t;
    ClassBuilder<ShortStrings>(L, kDictName)
        .Factory([] { return ShortStrings{}; })
        .Property("Count", [](const ShortStrings& d) { return static_cast<std::int64_t>(d.items.size()); })
        .Method("Add",
                [](ShortStrings& d, Key k, Strings v) {
                    if (!d.items.emplace(k, std::move(v)).second)
                        throw std::invalid_argument("an item with the key " + std::to_string(k) +
                                                    " has already been added");
                })
        .Method("Get",
                [](const ShortStrings& d, Key k) -> std::optional<Strings> {
                    auto it = d.items.find(k);
                    if (it == d.items.end()) return std::nullopt;
                    return it->second;
                })
        .Method("Set", [](ShortStrings& d, Key k, Strings v) { d.items[k] = std::move(v); })
        .Method("TryGetValue",
                [](const ShortStrings& d, Key k) {
                    auto it = d.items.find(k);
                    return it == d.items.end() ? std::make_tuple(false, std::optional<Strings>{})
                                               : std::make_tuple(true, std::optional<Strings>{it->second});
                })
        .Method("ContainsKey", [](const ShortStrings& d, Key k) { return d.items.count(k) > 0; })
        .Method("Remove", [](ShortStrings& d, Key k) { return d.items.erase(k) > 0; })
        .Method("Clear", [](ShortStrings& d) { d.items.clear(); })
        .Method("Keys",
                [](const ShortStrings& d) {
                    std::vector<std::int64_t> keys;
                    for (const auto& [k, v] : d.items) keys.push_back(k);
                    return keys;
                })
        .ToString([](const ShortStrings& d) {
            return std::string(kDictName) + " (Count " + std::to_string(d.items.size()) + ")";
        });
    WrapIndexing(L, lua::TypeOf<ShortStrings>(), &DictIndex, &DictNewIndex);
    lua_pushcfunction(L, &DictLen);
    wrap::SetMetamethod(L, lua::TypeOf<ShortStrings>(), "__len");
    lua_pushcfunction(L, &DictPairs);
    wrap::SetMetamethod(L, lua::TypeOf<ShortStrings>(), "__pairs");
}

// ---- Hashtable -----------------------------------------------------------------

// A proxy table: the entries live in a private table, so a key named like a
// method never hides the method (ht:Get(key) always reads the entry; ht[key]
// reads a method first). Assigning nil removes an entry.
constexpr const char* kHashtableSource = R"lua(
local NAME = "System.Collections.Hashtable"
local DATA, COUNT = {}, {}
local methods = {}
local mt = { __name = NAME }

local function new(from)
    local ht = setmetatable({ [DATA] = {}, [COUNT] = 0 }, mt)
    if from ~= nil then
        if type(from) ~= "table" then
            error(("bad argument #1 to '%s' (table expected, got %s)"):format(NAME, type(from)), 3)
        end
        for k, v in pairs(from) do ht[k] = v end
    end
    return ht
end

local function check(ht, op)
    if getmetatable(ht) ~= mt then
        error(("bad argument #1 to '%s.%s' (%s expected, got %s)"):format(NAME, op, NAME, type(ht)), 3)
    end
end

local function set(ht, k, v)
    if k == nil then error(("bad argument #2 to '%s.Set' (key is nil)"):format(NAME), 3) end
    local d = rawget(ht, DATA)
    local had = d[k] ~= nil
    d[k] = v
    if had and v == nil then rawset(ht, COUNT, rawget(ht, COUNT) - 1)
    elseif not had and v ~= nil then rawset(ht, COUNT, rawget(ht, COUNT) + 1) end
end

function methods.Add(ht, k, v)
    check(ht, "Add")
    if k == nil then error(("bad argument #2 to '%s.Add' (key is nil)"):format(NAME), 2) end
    if rawget(ht, DATA)[k] ~= nil then
        error(("%s.Add: an item with the key '%s' has already been added"):format(NAME, tostring(k)), 2)
    end
    set(ht, k, v)
end
function methods.Set(ht, k, v) check(ht, "Set") set(ht, k, v) end
function methods.Get(ht, k) check(ht, "Get") if k == nil then return nil end return rawget(ht, DATA)[k] end
function methods.Remove(ht, k) check(ht, "Remove") if k ~= nil then set(ht, k, nil) end end
function methods.ContainsKey(ht, k) check(ht, "ContainsKey") return k ~= nil and rawget(ht, DATA)[k] ~= nil end
methods.Contains = methods.ContainsKey
function methods.ContainsValue(ht, v)
    check(ht, "ContainsValue")
    for _, x in next, rawget(ht, DATA) do if x == v then return true end end
    return false
end
function methods.Clear(ht) check(ht, "Clear") rawset(ht, DATA, {}) rawset(ht, COUNT, 0) end
function methods.Keys(ht)
    check(ht, "Keys")
    local out = {}
    for k in next, rawget(ht, DATA) do out[#out + 1] = k end
    return out
end
function methods.Values(ht)
    check(ht, "Values")
    local out = {}
    for _, v in next, rawget(ht, DATA) do out[#out + 1] = v end
    return out
end

mt.__index = function(ht, k)
    local m = methods[k]
    if m ~= nil then return m end
    if k == "Count" then return rawget(ht, COUNT) end
    if k == nil then return nil end
    return rawget(ht, DATA)[k]
end
mt.__newindex = set
mt.__len = function(ht) return rawget(ht, COUNT) end
mt.__pairs = function(ht) return next, rawget(ht, DATA), nil end
mt.__tostring = function(ht) return ("%s (Count %d)"):format(NAME, rawget(ht, COUNT)) end

local class = { New = new }
for k, f in pairs(methods) do class[k] = f end
return setmetatable(class, { __call = function(_, from) return new(from) end })
)lua";

void BindHashtable(lua_State* L) {
    auto results = lua::RunChunk(L, kHashtableSource, "=System.Collections.Hashtable");
    if (!results || results->empty()) throw std::logic_error("System.Collections.Hashtable did not load");
    lua::detail::PushNamespace(L, "System.Collections");
    results->front().Push(L);
    lua_setfield(L, -2, "Hashtable");
    lua_pop(L, 1);
}

}  // namespace

void RegisterSystem(lua_State* L) {
    BindObjectAndType(L);
    BindException(L);
    BindBitConverter(L);
    BindList(L);
    BindDictionary(L);
    BindHashtable(L);
}

}  // namespace gs
