/*
 * Creates the Lua userdata that bound C++ objects live in, and gives them their metatables,
 * equality, text and cleanup. Each push function allocates a header through NewUserdata, fills the
 * storage its kind needs, sets ptr and attaches the metatable last, so a finaliser does not meet a
 * half-built object. Metatables are made on demand, one per type and state, with a second copy
 * lacking __gc for objects that have nothing to destroy. Handles also pass through a weak
 * per-state cache, so one engine object keeps one userdata while a script can reach it.
 */
#include "scripting/lua/Userdata.h"

#include <string_view>

namespace gs::lua {
namespace detail {

namespace {

// The registry key is this variable's address; its value is not read.
const char kHandleCacheKey = 0;

int UdGc(lua_State* L) {
    UdHeader* h = ToHeader(L, 1);
    if (!h || !h->ptr) return 0;  // not ours, or already finalised
    switch (h->kind) {
        case UdKind::Value:
            if (h->type->destroy) h->type->destroy(h->ptr);
            break;
        case UdKind::Shared:
            static_cast<std::shared_ptr<void>*>(ExtraOf(h))->~shared_ptr();
            break;
        case UdKind::Handle:
            WeakOf(h).~weak_ptr();
            break;
        case UdKind::Raw:
            break;
    }
    // A null ptr makes a second __gc call return early and makes IsAlive report the object as
    // gone.
    h->ptr = nullptr;
    h->object = nullptr;
    return 0;
}

int UdEq(lua_State* L) {
    UdHeader* a = ToHeader(L, 1);
    UdHeader* b = ToHeader(L, 2);
    bool eq = false;
    if (a && b) {
        // Handles compare the engine object, because ptr may be adjusted to the bound type. A
        // handle never equals another kind, and two handles to one destroyed object still compare
        // equal until they are finalised.
        if (a->kind == UdKind::Handle || b->kind == UdKind::Handle)
            eq = a->kind == b->kind && a->object == b->object && a->object != nullptr;
        else
            eq = a->ptr == b->ptr && a->ptr != nullptr;
    }
    lua_pushboolean(L, eq);
    return 1;
}

int UdToString(lua_State* L) {
    UdHeader* h = ToHeader(L, 1);
    if (!h) {
        lua_pushstring(L, luaL_typename(L, 1));
    } else if (!IsAlive(h)) {
        lua_pushfstring(L, "%s: destroyed", h->type->name.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", h->type->name.c_str(), h->ptr);
    }
    return 1;
}

}  // namespace

void* CastSlow(UdHeader* h, const TypeInfo& want) {
    if (void* p = h->type->CastTo(h->ptr, want)) return p;
    // Declared bases cover upcasts. A handle can also be cast down, say from Component to Camera,
    // since fromObject runs a dynamic_cast on the engine object.
    if (h->kind == UdKind::Handle && want.fromObject) return want.fromObject(h->object);
    return nullptr;
}

bool HasMetatable(lua_State* L, TypeInfo& info) {
    bool has = lua_rawgetp(L, LUA_REGISTRYINDEX, &info) == LUA_TTABLE;
    lua_pop(L, 1);
    return has;
}

void EnsureMetatable(lua_State* L, TypeInfo& info) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 8);
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pushcfunction(L, &UdGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &UdEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, &UdToString);
    lua_setfield(L, -2, "__tostring");
    // lua_rawsetp pops what it stores, so a duplicate goes to the registry and the table stays
    // pushed for the caller.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &info);
}

namespace {
// A distinct light-userdata key per TypeInfo for its no-__gc copy.
void* TrivialKey(TypeInfo& info) { return reinterpret_cast<char*>(&info) + 1; }
}  // namespace

// The copy is a snapshot of the full metatable at this moment, which is why
// ForgetTrivialValueMetatable must be called when the original gains or loses entries.
void PushTrivialValueMetatable(lua_State* L, TypeInfo& info) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, TrivialKey(info)) == LUA_TTABLE) return;
    lua_pop(L, 1);
    PushMetatable(L, info);
    int mt = lua_gettop(L);
    lua_createtable(L, 0, 8);
    lua_pushnil(L);
    while (lua_next(L, mt)) {
        // The key's type is tested first because lua_tostring turns a number key into a string in
        // place, which would confuse the next lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && std::string_view(lua_tostring(L, -2)) == "__gc") {
            lua_pop(L, 1);
            continue;
        }
        // The stack goes from key, value to key, key, value. lua_rawset then takes the upper two,
        // leaving one key for lua_next to continue from.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, mt);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, TrivialKey(info));
}

void ForgetTrivialValueMetatable(lua_State* L, TypeInfo& info) {
    lua_pushnil(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, TrivialKey(info));
}

void PushMetatable(lua_State* L, TypeInfo& info) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info) == LUA_TTABLE) return;
    lua_pop(L, 1);
    EnsureMetatable(L, info);
}

UdHeader* NewUserdata(lua_State* L, std::size_t extra, int userValues, TypeInfo& info, UdKind kind) {
    // ptr starts as null, so the userdata counts as not alive until the caller has set it.
    void* mem = lua_newuserdatauv(L, kExtraOffset + extra, userValues);
    auto* h = new (mem) UdHeader{kUdMagic, &info, nullptr, nullptr, kind};
    return h;
}

void PushRaw(lua_State* L, void* p, TypeInfo& info, int keepAliveIdx) {
    if (!p) {
        lua_pushnil(L);
        return;
    }
    // A relative index such as -1 would name the new userdata once that is pushed, so it is made
    // absolute beforehand.
    if (keepAliveIdx) keepAliveIdx = lua_absindex(L, keepAliveIdx);
    UdHeader* h = NewUserdata(L, 0, keepAliveIdx ? 1 : 0, info, UdKind::Raw);
    h->ptr = p;
    if (keepAliveIdx) {
        lua_pushvalue(L, keepAliveIdx);
        lua_setiuservalue(L, -2, 1);
    }
    // Nothing to finalise: a finaliser would cost a call and a second cycle each.
    PushTrivialValueMetatable(L, info);
    lua_setmetatable(L, -2);
}

void PushShared(lua_State* L, std::shared_ptr<void> owner, void* p, TypeInfo& info) {
    if (!owner || !p) {
        lua_pushnil(L);
        return;
    }
    UdHeader* h = NewUserdata(L, sizeof(std::shared_ptr<void>), 0, info, UdKind::Shared);
    new (ExtraOf(h)) std::shared_ptr<void>(std::move(owner));
    h->ptr = p;
    PushMetatable(L, info);
    lua_setmetatable(L, -2);
}

void PushHandle(lua_State* L, gs::Object* obj, TypeInfo& staticType, void* typedPtr) {
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    std::weak_ptr<gs::Object> weak = obj->weak_from_this();
    if (weak.expired()) {
        lua_pushnil(L);
        return;
    }
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kHandleCacheKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 0);
        lua_createtable(L, 0, 1);
        // Weak values let the collector free a cached userdata that no script holds any more.
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &kHandleCacheKey);
    }
    int cache = lua_gettop(L);
    auto id = static_cast<lua_Integer>(obj->GetInstanceID());
    // On a hit the existing userdata is returned with the type it was first pushed as, whatever
    // staticType says now.
    if (lua_rawgeti(L, cache, id) == LUA_TUSERDATA) {
        lua_remove(L, cache);
        return;
    }
    lua_pop(L, 1);

    TypeInfo* type = &staticType;
    void* ptr = typedPtr;
    const gs::Object& ref = *obj;
    // The dynamic type is used just when this state has a metatable for it; otherwise the object
    // shows as its static type, with typedPtr unchanged.
    if (TypeInfo* dyn = FindDynamicType(typeid(ref)); dyn && dyn != type && HasMetatable(L, *dyn)) {
        if (void* p = dyn->fromObject(obj)) {
            type = dyn;
            ptr = p;
        }
    }
    UdHeader* h = NewUserdata(L, sizeof(std::weak_ptr<gs::Object>), 0, *type, UdKind::Handle);
    new (ExtraOf(h)) std::weak_ptr<gs::Object>(std::move(weak));
    h->object = obj;
    h->ptr = ptr;
    PushMetatable(L, *type);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawseti(L, cache, id);
    lua_remove(L, cache);
}

std::shared_ptr<void> OwnerOf(UdHeader* h) {
    if (h->kind == UdKind::Shared) return *static_cast<std::shared_ptr<void>*>(ExtraOf(h));
    // The lock gives an empty pointer once the engine object is gone.
    if (h->kind == UdKind::Handle) return WeakOf(h).lock();
    return {};
}

const char* KindName(lua_State* L, int idx) {
    if (UdHeader* h = ToHeader(L, idx)) return h->type->name.c_str();
    return luaL_typename(L, idx);
}

}  // namespace detail

namespace {

const char kHolderMetatableKey = 0;

int HolderGc(lua_State* L) {
    static_cast<std::shared_ptr<void>*>(lua_touserdata(L, 1))->~shared_ptr();
    return 0;
}

}  // namespace

void PushHolder(lua_State* L, std::shared_ptr<void> owner) {
    // A holder has no UdHeader, just the shared_ptr, so it needs its own metatable and finaliser
    // instead of UdGc.
    new (lua_newuserdatauv(L, sizeof(std::shared_ptr<void>), 0)) std::shared_ptr<void>(std::move(owner));
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kHolderMetatableKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, &HolderGc);
        lua_setfield(L, -2, "__gc");
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &kHolderMetatableKey);
    }
    lua_setmetatable(L, -2);
}

bool IsNull(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return true;
    detail::UdHeader* h = detail::ToHeader(L, idx);
    return h && !detail::IsAlive(h);
}

}  // namespace gs::lua
