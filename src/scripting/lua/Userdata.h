#pragma once
// The userdata every bound C++ object lives in, and how to push and read it.
//
// Layout: a UdHeader at offset 0, then (at kExtraOffset, aligned) what the
// kind needs: the value itself, its shared owner, or the weak handle of an
// engine object. A magic number and the userdata's size identify ours, so a
// foreign userdata (an io file, a library's closure data) is never mistaken
// for a bound object.
//
// Kinds:
//  Value  - the C++ object lives inside the userdata; __gc destroys it.
//  Shared - the userdata co-owns the object through a shared_ptr.
//  Raw    - not owned: singletons, and references into another object (its
//           first user value then keeps that other object's userdata alive).
//           Nothing to destroy, so no __gc: the collector frees it without a
//           finaliser call and a second cycle.
//  Handle - an engine object (gs::Object) through a weak_ptr: when the engine
//           destroys it, the userdata stays valid and reports it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "engine/core/Object.h"
#include "scripting/lua/TypeInfo.h"

namespace gs::lua {

namespace detail {

inline constexpr std::uint64_t kUdMagic = 0x47534C5542494E44ull;  // "GSLUBIND"

enum class UdKind : std::uint8_t { Value, Shared, Raw, Handle };

struct UdHeader {
    std::uint64_t magic;
    const TypeInfo* type;  // the type `ptr` points at
    void* ptr;             // nullptr once collected
    gs::Object* object;    // handles only
    UdKind kind;
};

inline constexpr std::size_t kExtraOffset = (sizeof(UdHeader) + 15) & ~std::size_t{15};

inline void* ExtraOf(UdHeader* h) { return reinterpret_cast<char*>(h) + kExtraOffset; }
inline std::weak_ptr<gs::Object>& WeakOf(UdHeader* h) {
    return *static_cast<std::weak_ptr<gs::Object>*>(ExtraOf(h));
}

// Our userdata at idx, or nullptr.
inline UdHeader* ToHeader(lua_State* L, int idx) {
    // lua_touserdata also answers for light userdata, whose raw length is 0:
    // the size test turns those away before anything is read through them.
    auto* h = static_cast<UdHeader*>(lua_touserdata(L, idx));
    if (!h || lua_rawlen(L, idx) < sizeof(UdHeader) || h->magic != kUdMagic) return nullptr;
    return h;
}

// False once collected, or (handles) once the engine object is gone or destroyed.
inline bool IsAlive(UdHeader* h) {
    if (!h->ptr) return false;
    if (h->kind != UdKind::Handle) return true;
    return !WeakOf(h).expired() && !h->object->IsDestroyed();
}

void* CastSlow(UdHeader* h, const TypeInfo& want);

// The object at idx as a `want`, or nullptr when idx is not a live bound
// object of that type (or of a type derived from it).
inline void* ToPointer(lua_State* L, int idx, const TypeInfo& want) {
    UdHeader* h = ToHeader(L, idx);
    if (!h || !IsAlive(h)) return nullptr;
    if (h->type == &want) return h->ptr;
    return CastSlow(h, want);
}

// ToPointer for a value already known to be a live bound object of a fitting type.
inline void* ToCheckedPointer(lua_State* L, int idx, const TypeInfo& want) {
    auto* h = static_cast<UdHeader*>(lua_touserdata(L, idx));
    return h->type == &want ? h->ptr : CastSlow(h, want);
}

// Pushes the per-state metatable of `info`, making a bare one (no members)
// when the type was never bound in this state.
void PushMetatable(lua_State* L, TypeInfo& info);
// The metatable for values with nothing to destroy: the same, without __gc,
// so the collector frees them without a finaliser call each.
void PushTrivialValueMetatable(lua_State* L, TypeInfo& info);
// Drops that copy after the metatable changed (it is remade on demand).
void ForgetTrivialValueMetatable(lua_State* L, TypeInfo& info);
// True when `info` has a metatable in this state.
bool HasMetatable(lua_State* L, TypeInfo& info);
// Creates and stores the generic metatable (__name, __gc, __eq, __tostring)
// unless it exists; leaves it pushed.
void EnsureMetatable(lua_State* L, TypeInfo& info);

// A new userdata with room for the header and `extra` bytes at kExtraOffset.
UdHeader* NewUserdata(lua_State* L, std::size_t extra, int userValues, TypeInfo& info,
                      UdKind kind);

// Constructs a T inside a new userdata and pushes it. If the constructor
// throws, the half-made userdata is left without a metatable (nothing to free).
template <class T, class... A>
T* PushValue(lua_State* L, A&&... args) {
    constexpr std::size_t align = alignof(T) > 16 ? alignof(T) : 1;
    TypeInfo& info = TypeOf<T>();
    UdHeader* h = NewUserdata(L, sizeof(T) + align, 0, info, UdKind::Value);
    void* at = ExtraOf(h);
    if constexpr (align > 1) {
        auto p = reinterpret_cast<std::uintptr_t>(at);
        at = reinterpret_cast<void*>((p + align - 1) & ~(std::uintptr_t{align} - 1));
    }
    // Aggregates are built with braces: not every compiler takes the
    // parenthesised form for them yet.
    T* obj;
    if constexpr (std::is_aggregate_v<T> && sizeof...(A) > 0)
        obj = new (at) T{std::forward<A>(args)...};
    else
        obj = new (at) T(std::forward<A>(args)...);
    h->ptr = obj;
    if constexpr (std::is_trivially_destructible_v<T>)
        PushTrivialValueMetatable(L, info);
    else
        PushMetatable(L, info);
    lua_setmetatable(L, -2);
    return obj;
}

// Pushes a non-owning userdata for p (nil for nullptr). keepAliveIdx, when
// not 0, names a stack value (the owner of *p) kept alive as long as it.
void PushRaw(lua_State* L, void* p, TypeInfo& info, int keepAliveIdx = 0);
// Pushes a userdata sharing ownership of p (nil for an empty owner).
void PushShared(lua_State* L, std::shared_ptr<void> owner, void* p, TypeInfo& info);
// Pushes the handle of an engine object (nil for nullptr or an object no
// shared_ptr owns). One userdata per object and state while it is reachable;
// shown as the most derived bound type.
void PushHandle(lua_State* L, gs::Object* obj, TypeInfo& staticType, void* typedPtr);

// The shared owner of a Shared or Handle userdata, aliased to `p`; empty otherwise.
std::shared_ptr<void> OwnerOf(UdHeader* h);

// What a script would call the value's kind: the class name of a bound
// object, else the Lua type name.
const char* KindName(lua_State* L, int idx);

}  // namespace detail

// True for nil, none, and a bound object that is gone (destroyed engine
// object, collected value); false for anything else.
bool IsNull(lua_State* L, int idx);

// Pushes a new Lua value (a userdata) that holds owner until the collector
// frees it: what keeps C++ storage lent to Lua alive (Lent, in Stack.h).
void PushHolder(lua_State* L, std::shared_ptr<void> owner);

}  // namespace gs::lua
