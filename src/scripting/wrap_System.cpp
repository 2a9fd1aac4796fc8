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
// What typeof takes: a class table, a class name, or a System.Type.
struct TypeofArg {
    // Absolute stack index of the argument. Get fills it with lua_absindex, so it keeps naming the
    // same slot after the callback pushes more values. The value itself stays on the Lua stack, so
    // the index means nothing once the call has returned.
    int index;
};
// What GetBytes takes: a Lua integer (as Int32), a float (as Single) or a
// boolean (as one byte).
struct BytesArg {
    // Absolute stack index, as in TypeofArg. Keeping the slot rather than a converted number lets
    // GetBytes ask whether Lua holds an integer, a float or a boolean, which decides the bytes it
    // writes.
    int index;
};
}  // namespace

namespace lua {
template <>
struct Stack<TypeofArg> {
    static bool Is(lua_State* L, int idx) {
        // Every string passes, even one that names no class, because typeof answers nil for those
        // instead of raising an argument error. A table must be a class table, and the default
        // case admits only a System.Type value.
        switch (lua_type(L, idx)) {
            case LUA_TTABLE: return ClassTypeAt(L, idx) != nullptr;
            case LUA_TSTRING: return true;
            default: return detail::ToPointer(L, idx, TypeOf<wrap::ScriptType>()) != nullptr;
        }
    }
    static TypeofArg Get(lua_State* L, int idx) { return {lua_absindex(L, idx)}; }
    static const char* Expected() { return "class or type name"; }
    static const char* Reason(lua_State* L, int idx) {
        // Is refuses a table only when ClassTypeAt finds no class behind it, so a refused table
        // can be told exactly why. Other values get no extra reason.
        return lua_type(L, idx) == LUA_TTABLE ? "table is not a class" : nullptr;
    }
};
template <>
struct Stack<BytesArg> {
    static bool Is(lua_State* L, int idx) {
        if (lua_type(L, idx) == LUA_TBOOLEAN) return true;
        // Compares the type tag instead of calling lua_isnumber, which would also accept a numeric
        // string such as "12".
        if (lua_type(L, idx) != LUA_TNUMBER) return false;
        // A float passes whatever its size, since it is written as a Single. An integer has to fit
        // 32 bits: 2147483647 passes and 2147483648 is refused, so the cast to int32_t in GetBytes
        // keeps the value.
        return !lua_isinteger(L, idx) || detail::FitsWidth<std::int32_t>(lua_tointeger(L, idx));
    }
    static BytesArg Get(lua_State* L, int idx) { return {lua_absindex(L, idx)}; }
    static const char* Expected() { return "number or boolean"; }
    static const char* Reason(lua_State* L, int idx) {
        // lua_isinteger is true only for a number stored as an integer, and Is refuses such a
        // number only for its range, so the text fits exactly that case.
        return lua_isinteger(L, idx) ? "number out of range; GetBytesInt64 writes 64 bits" : nullptr;
    }
};
}  // namespace lua

namespace {

using lua::ClassBuilder;
using wrap::LuaValue;
using wrap::ScriptType;

// ---- Object and Type ----------------------------------------------------------

ScriptType TypeOfValue(lua_State* L, int idx) {
    // A value with a bound-object header is described by its class, and the rest by Lua's own type
    // name, such as "number" or "table". A ScriptType therefore uses one field at a time: info for
    // a class with luaType empty, or luaType with info null.
    if (lua::detail::UdHeader* h = lua::detail::ToHeader(L, idx)) return {h->type, {}};
    return {nullptr, luaL_typename(L, idx)};
}

std::string FullName(const ScriptType& t) { return t.info ? t.info->name : t.luaType; }
std::string ShortName(const ScriptType& t) {
    std::string full = FullName(t);
    // Keeps the text after the last dot: "System.Exception" becomes "Exception", while "number"
    // has no dot and is returned whole.
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

bool IsInstance(lua_State* L, const ScriptType& t, int idx) {
    // For a plain Lua type the header test is needed as well as the name: a bound object is no
    // instance of a plain type, even where luaL_typename gives the same word.
    if (!t.info) return !lua::detail::ToHeader(L, idx) && t.luaType == luaL_typename(L, idx);
    // For a class, a value counts as an instance when a pointer to that class can be had from it;
    // a plain Lua value gives null and so false.
    return lua::detail::ToPointer(L, idx, *t.info) != nullptr;
}

// Both fields take part. Two class types have empty luaType strings, so the info pointers decide;
// two plain types have null info, so the names decide.
bool TypeEqual(const ScriptType& a, const ScriptType& b) { return a.info == b.info && a.luaType == b.luaType; }

// Classes and plain Lua types share the one bound type ScriptType, so the results of
// System.Object.GetType, System.Type.GetType and typeof can all be compared with each other
// through the same __eq.
void BindObjectAndType(lua_State* L) {
    ClassBuilder<ScriptType>(L, "System.Type")
        .Property("Name", &ShortName)
        .Property("FullName", &FullName)
        .Method("IsInstanceOfType",
                [](lua_State* S, const ScriptType& t, LuaValue v) { return IsInstance(S, t, v.index); })
        .Static("GetType",
                [](lua_State* S, std::string name) -> std::optional<ScriptType> {
                    // luaType has to stay empty for a class. TypeOfValue builds class types the
                    // same way, and TypeEqual would call the two different if one of them carried
                    // a name.
                    if (const lua::TypeInfo* info = wrap::ClassByName(S, name)) return ScriptType{info, {}};
                    return std::nullopt;
                })
        .ToString(&FullName);
    // A type equals no value of another kind.
    wrap::Metamethod<ScriptType>(L, "__eq", &TypeEqual, [](LuaValue, LuaValue) { return false; });

    // The operands are padded to two, so that a missing one is nil.
    struct ObjectTag {};
    // The empty tag type only gives ClassBuilder a class to hang the static functions on; it holds
    // no state.
    ClassBuilder<ObjectTag>(L, "System.Object")
        .Static("GetType", [](lua_State* S, LuaValue v) { return TypeOfValue(S, v.index); })
        .Static("Equals",
                [](lua_State* S, LuaValue, LuaValue) {
                    // Extra arguments are cut off too, so slots 1 and 2 are exactly the two
                    // operands.
                    lua_settop(S, 2);
                    // LUA_OPEQ honours __eq, so two separate System.Type objects for the same
                    // class are equal here. ReferenceEquals uses lua_rawequal, which skips
                    // metamethods and tells such objects apart.
                    return lua_compare(S, 1, 2, LUA_OPEQ) != 0;
                })
        .Static("ReferenceEquals",
                [](lua_State* S, LuaValue, LuaValue) {
                    lua_settop(S, 2);
                    return lua_rawequal(S, 1, 2) != 0;
                })
        .Static("ToString", [](lua_State* S, LuaValue v) {
            // luaL_tolstring follows __tostring and pushes its result, for nil and booleans as
            // well. The pushed string is the return value, so the C pointer is not needed.
            luaL_tolstring(S, v.index, nullptr);
            return lua::Pushed{1};
        });

    // typeof(Camera), typeof("Camera"), typeof(aType): a System.Type, or nil
    // for a name no bound class has.
    lua::PushFunction(L, "typeof", [](lua_State* S, TypeofArg arg) -> std::optional<ScriptType> {
        // Relies on Stack<TypeofArg>::Is having refused tables without a class; a null info here
        // would make a type with neither a class nor a Lua name.
        if (lua_type(S, arg.index) == LUA_TTABLE) return ScriptType{lua::ClassTypeAt(S, arg.index), {}};
        if (lua_type(S, arg.index) == LUA_TSTRING) {
            if (const lua::TypeInfo* info = wrap::ClassByName(S, lua_tostring(S, arg.index))) return ScriptType{info, {}};
            return std::nullopt;
        }
        // What remains is a System.Type, handed back by value, so typeof(typeof(x)) equals
        // typeof(x).
        return lua::Stack<ScriptType>::Get(S, arg.index);
    });
    // Takes the function that PushFunction left on the stack, which leaves the stack level again.
    lua_setglobal(L, "typeof");
}

// ---- Exception ---------------------------------------------------------------

struct ScriptException {
    // The bare text, without the class name. Message returns it as it is, and the two string forms
    // put the prefix in front when they are asked for.
    std::string message;
};

// Without an argument the message is a fixed default sentence; a string argument becomes the
// message. For System.Exception("x"), Message is "x" while both e:ToString() and tostring(e) give
// "System.Exception: x".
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

// Copies sizeof(T) bytes into a T, starting at `start`, or at 0 when it is left out. `op` serves
// only to name the calling function in the error text.
template <class T>
T Read(std::string_view bytes, std::optional<std::int64_t> start, const char* op) {
    std::int64_t at = start.value_or(0);
    // The sign test is needed before the cast: -1 as unsigned plus 4 wraps round to 3 and would
    // pass. With 6 bytes and a 4-byte T, offset 2 ends at 6 and passes, while offset 3 ends at 7
    // and throws.
    if (at < 0 || static_cast<std::uint64_t>(at) + sizeof(T) > bytes.size())
        throw std::out_of_range("startIndex " + std::to_string(at) + " is out of range for " +
                                std::to_string(bytes.size()) + " bytes (" + std::to_string(sizeof(T)) + " needed by " +
                                op + ")");
    T v;
    // The offset may leave the data unaligned for T, and reading through a cast pointer would
    // break the aliasing rules, so the bytes are copied.
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

// The reverse of Read: the result is always sizeof(T) bytes long and may contain zero bytes. An
// int32_t of 1 becomes 01 00 00 00.
template <class T>
std::string Bytes(T v) {
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &v, sizeof(T));
    return out;
}

// Writes two uppercase digits for each byte with dashes between them, so the bytes 0x0A 0xFF
// become "0A-FF".
std::string HexText(std::string_view bytes, std::optional<std::int64_t> start, std::optional<std::int64_t> length) {
    std::int64_t at = start.value_or(0);
    // Unlike in Read, a start equal to the size is allowed: nothing is left, the default length is
    // 0 and the text is empty.
    if (at < 0 || static_cast<std::uint64_t>(at) > bytes.size())
        throw std::out_of_range("startIndex " + std::to_string(at) + " is out of range for " +
                                std::to_string(bytes.size()) + " bytes");
    // Without a length the text runs to the end of the bytes: 10 bytes from start 4 leave 6.
    std::int64_t n = length.value_or(static_cast<std::int64_t>(bytes.size()) - at);
    if (n < 0 || static_cast<std::uint64_t>(at + n) > bytes.size())
        throw std::out_of_range("length " + std::to_string(n) + " runs past the " + std::to_string(bytes.size()) +
                                " bytes");
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (std::int64_t i = 0; i < n; ++i) {
        // Plain char may be signed, and 0xFF would then be -1 and index the digit table with a
        // negative number. The unsigned cast keeps b within 0..255.
        auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(at + i)]);
        if (i) out.push_back('-');
        // The high four bits come first: 0x2F picks digit 2 and then digit 15, giving "2F".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

// The template argument of Read fixes both width and sign: the bytes FF FF are -1 through ToInt16
// and 65535 through ToUInt16. ToBoolean reads one byte and takes any nonzero value as true. The
// typed GetBytes functions get their width from the parameter type.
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
        .Static("GetBytesDouble", [](double v) { return Bytes(v); })
        .Static("GetBytes",
                [](lua_State* S, BytesArg v) {
                    // The kind of Lua value picks the format: true gives the single byte 01, 1
                    // gives the four bytes of an Int32, and 1.0 the four bytes of a Single. A
                    // script that needs a certain width whatever the value should call a typed
                    // variant.
                    if (lua_type(S, v.index) == LUA_TBOOLEAN) return Bytes<std::uint8_t>(lua_toboolean(S, v.index) ? 1 : 0);
                    if (lua_isinteger(S, v.index)) return Bytes(static_cast<std::int32_t>(lua_tointeger(S, v.index)));
                    // Narrowing to float can lose precision, as with 0.1; GetBytesDouble keeps the
                    // full double.
                    return Bytes(static_cast<float>(lua_tonumber(S, v.index)));
                })
        .Constant("IsLittleEndian", true);
}

// ---- List_int ----------------------------------------------------------------

struct IntList {
    std::vector<std::int32_t> items;
};

// Used both to register the class and as the start of its tostring text, so the two stay the same.
constexpr const char* kListName = "System.Collections.Generic.List_int";
constexpr const char* kDictName = "System.Collections.Generic.Dictionary_short_stringArray";

// The shared bounds check for Insert, RemoveAt and the indexer; it throws instead of clamping.
// With `insert` set, Count itself is valid too: a list of 3 elements reads at 0..2 but inserts at
// 0..3.
std::size_t CheckedIndex(const IntList& l, std::int64_t i, bool insert = false) {
    std::size_t n = l.items.size() + (insert ? 1 : 0);
    if (i < 0 || static_cast<std::uint64_t>(i) >= n)
        throw std::out_of_range("index " + std::to_string(i) + " is out of range (Count " +
                                std::to_string(l.items.size()) + ")");
    return static_cast<std::size_t>(i);
}

// A list starts empty, from an array of integers, or from a capacity. A single number is the
// capacity and not an element, so List_int(5) has Count 0.
void BindList(lua_State* L) {
    using Items = std::vector<std::int32_t>;
    ClassBuilder<IntList>(L, kListName)
        .Factory([] { return IntList{}; }, [](Items items) { return IntList{std::move(items)}; },
                 [](std::int64_t capacity) {
                     IntList l;
                     // The capacity is only a hint. Zero, negative numbers and values from 1048576
                     // up are ignored rather than refused, and the list still grows as needed.
                     if (capacity > 0 && capacity < (1 << 20)) l.items.reserve(static_cast<std::size_t>(capacity));
                     return l;
                 })
        .Property("Count", [](const IntList& l) { return static_cast<std::int64_t>(l.items.size()); })
        .Method("Add", [](IntList& l, std::int32_t v) { l.items.push_back(v); })
        .Method("AddRange", [](IntList& l, const Items& more) { l.items.insert(l.items.end(), more.begin(), more.end()); },
                [](IntList& l, const IntList& more) {
                    // vector::insert must not be given iterators into the vector it is changing,
                    // since growth may move the elements. With the copy, [1, 2] added to itself
                    // becomes [1, 2, 1, 2].
                    Items copy = more.items;  // the list may be added to itself
                    l.items.insert(l.items.end(), copy.begin(), copy.end());
                })
        .Method("Insert",
                [](IntList& l, std::int64_t i, std::int32_t v) {
                    // Passing true admits i == Count, where the position is end() and the value is
                    // appended.
                    l.items.insert(l.items.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(l, i, true)), v);
                })
        .Method("RemoveAt",
                [](IntList& l, std::int64_t i) {
                    // Here Count is refused, because erase needs an existing element.
                    l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(l, i)));
                })
        .Method("Remove",
                [](IntList& l, std::int32_t v) {
                    // Only the first match goes: removing 2 from [1, 2, 3, 2] leaves [1, 3, 2].
                    auto it = std::find(l.items.begin(), l.items.end(), v);
                    // erase must not be given end(), so a missing value returns before it.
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
                    // The distance from begin() is the 0-based index of the first match: 7 in [5,
                    // 7, 7] gives 1. -1 cannot be mistaken for an index.
                    return it == l.items.end() ? -1 : it - l.items.begin();
                })
        .Method("Clear", [](IntList& l) { l.items.clear(); })
        .Method("Sort", [](IntList& l) { std::sort(l.items.begin(), l.items.end()); })
        .Method("Reverse", [](IntList& l) { std::reverse(l.items.begin(), l.items.end()); })
        .Method("ToArray", [](const IntList& l) { return l.items; })
        .ToString([](const IntList& l) { return std::string(kListName) + " (Count " + std::to_string(l.items.size()) + ")"; })
        // Integer keys are elements, from 0.
        .Indexer<std::int64_t>([](const IntList& l, std::int64_t i) { return l.items[CheckedIndex(l, i)]; },
                               [](IntList& l, std::int64_t i, std::int32_t v) { l.items[CheckedIndex(l, i)] = v; });
    // #list is the number of elements and not the last index, so a counting loop runs from 0 to
    // #list - 1.
    wrap::Metamethod<IntList>(L, "__len", [](const IntList& l, LuaValue) { return static_cast<std::int64_t>(l.items.size()); });
    // pairs(list): index (from 0) and value.
    wrap::Metamethod<IntList>(L, "__pairs", [](lua_State* S, const IntList&) {
        lua::PushFunction(S, "System.Collections.Generic.List_int.next",
                          [](lua_State* T, const IntList& l, std::optional<std::int64_t> last) {
                              // The iterator keeps no state of its own; Lua hands back the
                              // previous index, or nil on the first call. For [5, 7] it yields 0,
                              // 5, then 1, 7, then nothing, which ends the loop. The size is read
                              // again at each step, so a list that shrinks inside the loop ends it
                              // early.
                              std::int64_t i = last ? *last + 1 : 0;
                              if (i < 0 || static_cast<std::uint64_t>(i) >= l.items.size()) return lua::Pushed{0};
                              lua_pushinteger(T, i);
                              lua_pushinteger(T, l.items[static_cast<std::size_t>(i)]);
                              return lua::Pushed{2};
                          });
        // A generic for wants three values: the iterator function already pushed, the list
        // (argument 1 of __pairs) as its state, and nil as the starting control value.
        lua_pushvalue(S, 1);
        lua_pushnil(S);
        return lua::Pushed{3};
    });
}

// ---- Dictionary_short_stringArray ------------------------------------------

struct ShortStrings {
    // The order of the map matters: Keys and pairs take their ascending order from it, and the
    // iterator finds its place again with upper_bound.
    std::map<std::int16_t, std::vector<std::string>> items;
};
using Strings = std::vector<std::string>;

// String arrays go in and out by value. A script that changes a table it got from Get or dict[key]
// has to write it back, with Set or by assignment, for the dictionary to change.
void BindDictionary(lua_State* L) {
    using Key = std::int16_t;
    ClassBuilder<ShortStrings>(L, kDictName)
        .Factory([] { return ShortStrings{}; })
        .Property("Count", [](const ShortStrings& d) { return static_cast<std::int64_t>(d.items.size()); })
        .Method("Add",
                [](ShortStrings& d, Key k, Strings v) {
                    // emplace leaves an existing entry alone and reports false, so a duplicate key
                    // throws and the old strings stay. Set and index assignment replace them
                    // instead.
                    if (!d.items.emplace(k, std::move(v)).second)
                        throw std::invalid_argument("an item with the key " + std::to_string(k) +
                                                    " has already been added");
                })
        .Method("Get",
                [](const ShortStrings& d, Key k) -> std::optional<Strings> {
                    // A missing key gives nil, which stays distinct from an entry that holds an
                    // empty array.
                    auto it = d.items.find(k);
                    if (it == d.items.end()) return std::nullopt;
                    return it->second;
                })
        .Method("Set", [](ShortStrings& d, Key k, Strings v) { d.items[k] = std::move(v); })
        .Method("TryGetValue",
                [](const ShortStrings& d, Key k) {
                    auto it = d.items.find(k);
                    // Gives a found flag and the strings. Both branches must have the same tuple
                    // type, so a missing key uses an empty optional.
                    return it == d.items.end() ? std::make_tuple(false, std::optional<Strings>{})
                                               : std::make_tuple(true, std::optional<Strings>{it->second});
                })
        .Method("ContainsKey", [](const ShortStrings& d, Key k) { return d.items.count(k) > 0; })
        .Method("Remove", [](ShortStrings& d, Key k) { return d.items.erase(k) > 0; })
        .Method("Clear", [](ShortStrings& d) { d.items.clear(); })
        .Method("Keys",
                [](const ShortStrings& d) {
                    // Keys added as 5, -1, 3 come out as -1, 3, 5.
                    std::vector<std::int64_t> keys;
                    for (const auto& [k, v] : d.items) keys.push_back(k);
                    return keys;
                })
        .ToString([](const ShortStrings& d) {
            return std::string(kDictName) + " (Count " + std::to_string(d.items.size()) + ")";
        })
        // Keys are elements: a copy of the strings, or nil; assigning nil removes.
        .Indexer<Key>(
            [](const ShortStrings& d, Key k) -> std::optional<Strings> {
                auto it = d.items.find(k);
                if (it == d.items.end()) return std::nullopt;
                return it->second;
            },
            [](ShortStrings& d, Key k, std::optional<Strings> v) {
                // nil arrives as an empty optional and erases the entry; a missing key is no
                // error. An empty table is a value, so it stores an entry with no strings.
                if (v) {
                    d.items[k] = std::move(*v);
                } else {
                    d.items.erase(k);
                }
            });
    wrap::Metamethod<ShortStrings>(L, "__len",
                                   [](const ShortStrings& d, LuaValue) { return static_cast<std::int64_t>(d.items.size()); });
    // pairs(dict): keys in ascending order, each with a table of its strings.
    wrap::Metamethod<ShortStrings>(L, "__pairs", [](lua_State* S, const ShortStrings&) {
        lua::PushFunction(S, "System.Collections.Generic.Dictionary_short_stringArray.next",
                          [](lua_State* T, const ShortStrings& d, std::optional<Key> last) {
                              // Looks up the first key above the previous one instead of holding a
                              // map iterator, which erasing could invalidate. With keys 1, 3, 8, a
                              // loop body that removes 3 while visiting it still goes on to 8.
                              auto it = last ? d.items.upper_bound(*last) : d.items.begin();
                              if (it == d.items.end()) return lua::Pushed{0};
                              lua_pushinteger(T, it->first);
                              lua::Stack<Strings>::Push(T, it->second);
                              return lua::Pushed{2};
                          });
        // The dictionary is the loop state, and the nil makes the first call start at the smallest
        // key.
        lua_pushvalue(S, 1);
        lua_pushnil(S);
        return lua::Pushed{3};
    });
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

// The class comes from the Lua source above. There, two tables private to the chunk serve as the
// keys DATA and COUNT, so no script key can clash with them. `set` keeps the count in step: it
// adds one when a missing key gets a value, takes one off when a present key gets nil, and leaves
// it alone on replacement.
void BindHashtable(lua_State* L) {
    // The leading "=" makes Lua show the chunk name as written in error messages and tracebacks.
    auto results = lua::RunChunk(L, kHashtableSource, "=System.Collections.Hashtable");
    // The chunk has to return the class table, and there is nothing to register without it. The
    // source is built into the program, so a failure is a programming error and not a script's.
    if (!results || results->empty()) throw std::logic_error("System.Collections.Hashtable did not load");
    // The namespace table goes on the stack first and the class above it; lua_setfield pops the
    // class into the table at -2, and the last pop removes the namespace.
    lua::detail::PushNamespace(L, "System.Collections");
    results->front().Push(L);
    lua_setfield(L, -2, "Hashtable");
    lua_pop(L, 1);
}

}  // namespace

// Needs an open Lua state. An exception from the last step leaves the classes registered before it
// in place.
void RegisterSystem(lua_State* L) {
    BindObjectAndType(L);
    BindException(L);
    BindBitConverter(L);
    BindList(L);
    BindDictionary(L);
    BindHashtable(L);
}

}  // namespace gs
