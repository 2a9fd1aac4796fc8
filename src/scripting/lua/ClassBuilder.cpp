/*
 * Builds the Lua tables behind a bound class and answers member access on its instances.
 * PrepareClass gives the instance metatable a class table, getters and setters; the Store
 * functions fill them, ChainToBase links them to a base class and PublishClass puts the class
 * table under its global name. Reads go straight to the class table until EnableProperties
 * installs a function that also consults the getters. Writes go through the setters from the
 * start. A registry table maps each class table to its TypeInfo, which is how ClassTypeAt
 * recognises a class.
 */
#include "scripting/lua/ClassBuilder.h"

#include <stdexcept>

namespace gs::lua {
namespace detail {

// The class table is asked first, so a method hides a property of the same name. Both lookups
// follow the base chain, and an unknown key reads as nil without an error.
int IndexMember(lua_State* L, int classIdx, int gettersIdx) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, classIdx) != LUA_TNIL) return 1;
    lua_pushvalue(L, 2);
    const int kind = lua_gettable(L, gettersIdx);
    if (kind == LUA_TNIL) return 1;
    if (DirectGetter* g = kind == LUA_TUSERDATA ? ToDirectGetter(L, -1) : nullptr) {
        // The getters table keeps g; the object is all the getter wants.
        lua_settop(L, 1);
        return g->call(L, g);
    }
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Calls setter(obj, value) when the key has a setter, own or inherited. Otherwise it raises an
// error: a key with a getter is reported as read-only, any other as unknown.
int NewIndexMember(lua_State* L, int settersIdx, int gettersIdx, int nameIdx) {
    lua_pushvalue(L, 2);
    if (lua_gettable(L, settersIdx) != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    const char* cls = lua_tostring(L, nameIdx);
    // A key that is not a string is shown by its type, so obj[3] = 1 reports 'number'.
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    lua_pushvalue(L, 2);
    if (lua_gettable(L, gettersIdx) != LUA_TNIL)
        return luaL_error(L, "cannot set read-only property '%s' of %s", key, cls);
    return luaL_error(L, "cannot set unknown member '%s' of %s", key, cls);
}


namespace {

// Registry table: class table -> light userdata of its TypeInfo.
const char kClassTypesKey = 0;

// Leaves the table on the stack, creating it on first use. It holds the class tables strongly, so
// an entry cannot outlive its key and match some later table.
void PushClassTypes(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassTypesKey) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 16);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassTypesKey);
}

// Walks `count` dotted components of path from the globals, creating tables.
void PushPath(lua_State* L, std::string_view path, std::size_t count) {
    // For "a.b.C" with a count of 2 this leaves a.b on the stack, and a count of 0 leaves the
    // globals table. Access is raw, so metamethods on the tables along the way do not run. The
    // stack is put back before a throw.
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
        start = dot == std::string_view::npos ? path.size() : dot + 1;
        if (part.empty()) {
            lua_settop(L, top);
            throw std::logic_error("empty component in Lua name '" + std::string(path) + "'");
        }
        lua_pushlstring(L, part.data(), part.size());
        int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_createtable(L, 0, 4);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            lua_settop(L, top);
            throw std::logic_error("Lua name '" + std::string(path) + "' runs into a non-table value");
        }
        // Drops the parent, so one table is on the stack however deep the path goes.
        lua_remove(L, -2);
    }
}

std::size_t Components(std::string_view path) {
    std::size_t n = 1;
    // Counts dots plus one: "a.b.C" gives 3. An empty path gives 1, and PushPath then rejects the
    // empty component.
    for (char c : path) n += c == '.';
    return n;
}

// (obj, key) for classes with properties: class table first, then getters.
int IndexWithProperties(lua_State* L) { return IndexMember(L, lua_upvalueindex(1), lua_upvalueindex(2)); }

// (obj, key, value): setters; everything else is refused.
int NewIndex(lua_State* L) {
    return NewIndexMember(L, lua_upvalueindex(1), lua_upvalueindex(2), lua_upvalueindex(3));
}

int ToStringGuard(lua_State* L) {
    UdHeader* h = ToHeader(L, 1);
    if (!h) return luaL_error(L, "__tostring called on a %s", luaL_typename(L, 1));
    // A destroyed object is described by its type name alone, because the bound function would
    // need the object itself.
    if (!IsAlive(h)) {
        lua_pushfstring(L, "%s: destroyed", h->type->name.c_str());
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Getter of an event member: a proxy table holding the object.
int EventGetter(lua_State* L) {
    // Each read makes a new proxy, so two reads of the same event are not equal. The proxy keeps
    // the object's userdata reachable from Lua.
    lua_createtable(L, 1, 0);
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}

// proxy:Add(fn) / proxy:Remove(fn) -> add(obj, fn) / remove(obj, fn)
int EventForward(lua_State* L) {
    // Calling with a dot instead of a colon puts the function in the first place, which this check
    // catches.
    if (lua_type(L, 1) != LUA_TTABLE || lua_rawgeti(L, 1, 1) == LUA_TNIL)
        return luaL_error(L, "event used without its object (call it as obj.Event:%s(fn))",
                          lua_tostring(L, lua_upvalueindex(2)));
    // The object takes the proxy's slot and the bound function goes below it, turning (proxy, fn)
    // into add(obj, fn).
    lua_replace(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void PushMetatableOf(lua_State* L, int idx) {
    if (!lua_getmetatable(L, idx)) {
        // The index is made absolute before the push, which would shift a negative one.
        idx = lua_absindex(L, idx);
        lua_createtable(L, 0, 1);
        lua_pushvalue(L, -1);
        lua_setmetatable(L, idx);
    }
}

}  // namespace

void PushNamespace(lua_State* L, std::string_view path) { PushPath(L, path, Components(path)); }

// For "ui.Button" this pushes ui and returns "Button"; a name without dots gets the globals table.
// The returned view points into path and must not outlive its characters.
std::string_view PushParentOf(lua_State* L, std::string_view path) {
    std::size_t n = Components(path);
    PushPath(L, path, n - 1);
    std::size_t dot = path.rfind('.');
    std::string_view leaf = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (leaf.empty()) {
        lua_pop(L, 1);
        throw std::logic_error("empty component in Lua name '" + std::string(path) + "'");
    }
    return leaf;
}

void PrepareClass(lua_State* L, TypeInfo& info) {
    ForgetTrivialValueMetatable(L, info);
    EnsureMetatable(L, info);
    int mt = lua_gettop(L);
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, mt, "__name");
    // A class prepared before keeps its tables and members, so preparing it again is harmless.
    if (lua_getfield(L, mt, "__class") == LUA_TTABLE) {
        lua_settop(L, mt - 1);
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 8);  // class table
    lua_createtable(L, 0, 2);  // its metatable (__call, base chain)
    lua_setmetatable(L, -2);
    int ct = lua_gettop(L);
    lua_createtable(L, 0, 4);  // getters
    int gt = lua_gettop(L);
    lua_createtable(L, 0, 4);  // setters
    int st = lua_gettop(L);

    lua_pushvalue(L, ct);
    lua_setfield(L, mt, "__class");
    PushClassTypes(L);
    lua_pushvalue(L, ct);
    // The registry stores the address of info, which must therefore stay valid as long as the Lua
    // state.
    lua_pushlightuserdata(L, &info);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_pushvalue(L, gt);
    lua_setfield(L, mt, "__getters");
    lua_pushvalue(L, st);
    lua_setfield(L, mt, "__setters");
    // Without properties, __index is the class table itself, so a method lookup needs no C call.
    lua_pushvalue(L, ct);
    lua_setfield(L, mt, "__index");
    lua_pushvalue(L, st);
    lua_pushvalue(L, gt);
    lua_pushstring(L, info.name.c_str());
    lua_pushcclosure(L, &NewIndex, 3);
    lua_setfield(L, mt, "__newindex");
    lua_settop(L, mt - 1);
}

void PushClassPart(lua_State* L, TypeInfo& info, const char* part) {
    PushMetatable(L, info);
    lua_getfield(L, -1, part);
    lua_remove(L, -2);
}

void PublishClass(lua_State* L, TypeInfo& info, std::string_view path) {
    int top = lua_gettop(L);
    std::string leaf(PushParentOf(L, path));
    int parent = top + 1;
    PushClassPart(L, info, "__class");
    int ct = parent + 1;
    // A table may already stand under this name: publishing "A.B" before "A" makes a plain A to
    // hold B. Its entries move into the class table, where the class's own members win, and the
    // class table takes its place.
    if (lua_getfield(L, parent, leaf.c_str()) == LUA_TTABLE && !lua_rawequal(L, -1, ct)) {
        int old = ct + 1;
        lua_pushnil(L);
        while (lua_next(L, old)) {
            lua_pushvalue(L, -2);
            if (lua_rawget(L, ct) == LUA_TNIL) {
                lua_pop(L, 1);
                // The key is copied because lua_rawset consumes one and lua_next needs the other
                // to go on.
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, ct);
            } else {
                lua_pop(L, 2);
            }
        }
    }
    lua_settop(L, ct);
    lua_setfield(L, parent, leaf.c_str());
    lua_settop(L, top);
}

bool HasProperties(lua_State* L, TypeInfo& info) {
    PushMetatable(L, info);
    bool has = lua_getfield(L, -1, "__gs_properties") == LUA_TBOOLEAN;
    lua_pop(L, 2);
    return has;
}

void EnableProperties(lua_State* L, TypeInfo& info) {
    // Returning early also preserves an __index that InstallIndexer has since wrapped around this
    // one. The first call overwrites __index without chaining, so properties must be enabled
    // before an indexer is installed.
    if (HasProperties(L, info)) return;
    ForgetTrivialValueMetatable(L, info);
    PushMetatable(L, info);
    int mt = lua_gettop(L);
    lua_getfield(L, mt, "__class");
    lua_getfield(L, mt, "__getters");
    lua_pushcclosure(L, &IndexWithProperties, 2);
    lua_setfield(L, mt, "__index");
    lua_pushboolean(L, 1);
    lua_setfield(L, mt, "__gs_properties");
    lua_settop(L, mt - 1);
}

// The parts are linked by reference, so members added to the base later are seen too. Each part
// has one __index, so a second base would replace the first.
void ChainToBase(lua_State* L, TypeInfo& derived, TypeInfo& base) {
    for (const char* part : {"__class", "__getters", "__setters"}) {
        PushClassPart(L, derived, part);
        PushMetatableOf(L, -1);
        PushClassPart(L, base, part);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 2);
    }
    // A derived class without properties of its own would look in class tables alone and miss
    // inherited getters. The test is made once, so the base needs its properties enabled before
    // this call.
    if (HasProperties(L, base)) EnableProperties(L, derived);
}

void StoreInPart(lua_State* L, TypeInfo& info, const char* part, const char* name) {
    PushClassPart(L, info, part);
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Takes the function on top of the stack. Lua passes the class table to __call as the first
// argument, ahead of the script's own.
void StoreConstructorCall(lua_State* L, TypeInfo& info) {
    PushClassPart(L, info, "__class");
    PushMetatableOf(L, -1);
    lua_rotate(L, -3, -1);  // [ct, cmt, fn]
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

void StoreToString(lua_State* L, TypeInfo& info) {
    lua_pushcclosure(L, &ToStringGuard, 1);
    ForgetTrivialValueMetatable(L, info);
    PushMetatable(L, info);
    lua_insert(L, -2);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
}

// Expects add below remove on the stack and pops both. The event becomes a getter without a
// setter, so assigning to it is refused as read-only. Properties are not enabled here, and the
// getter is not found until they are.
void StoreEvent(lua_State* L, TypeInfo& info, const char* name) {
    int remove = lua_gettop(L);
    int add = remove - 1;
    lua_createtable(L, 0, 2);  // proxy metatable
    int pm = lua_gettop(L);
    lua_pushfstring(L, "%s.%s", info.name.c_str(), name);
    lua_setfield(L, pm, "__name");
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, add);
    lua_pushliteral(L, "Add");
    lua_pushcclosure(L, &EventForward, 2);
    lua_setfield(L, -2, "Add");
    lua_pushvalue(L, remove);
    lua_pushliteral(L, "Remove");
    lua_pushcclosure(L, &EventForward, 2);
    lua_setfield(L, -2, "Remove");
    lua_setfield(L, pm, "__index");
    lua_pushcclosure(L, &EventGetter, 1);
    StoreInPart(L, info, "__getters", name);
    lua_settop(L, add - 1);
}

namespace {
// Forwards (obj, key[, value]) to the lookup there was before (upvalue 3): a
// table is indexed, a function called.
int ForwardToPrevious(lua_State* L, int nargs, int nresults) {
    lua_pushvalue(L, lua_upvalueindex(3));
    // One wanted result marks a read. The previous __index may be a plain class table, which has
    // to be indexed because it cannot be called as a function.
    if (lua_type(L, -1) == LUA_TTABLE && nresults == 1) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        return 1;
    }
    for (int i = 1; i <= nargs; ++i) lua_pushvalue(L, i);
    lua_call(L, nargs, nresults);
    return nresults;
}

// Upvalues: the key test, the element function, the previous lookup.
int IndexElement(lua_State* L) {
    // The key test is called as a plain C function on this same stack: it finds the key at 2, its
    // return value counts as true or false, and it must leave the stack as it was.
    auto isKey = lua_tocfunction(L, lua_upvalueindex(1));
    if (!isKey(L)) return ForwardToPrevious(L, 2, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    return 1;
}
int NewIndexElement(lua_State* L) {
    auto isKey = lua_tocfunction(L, lua_upvalueindex(1));
    if (!isKey(L)) return ForwardToPrevious(L, 3, 0);
    lua_pushvalue(L, lua_upvalueindex(2));
    // With the element function moved below object, key and value, the stack is already in the
    // order the call needs.
    lua_insert(L, 1);
    lua_call(L, 3, 0);
    return 0;
}
}  // namespace

// Expects the get function below the set function on the stack and pops both. The current __index
// and __newindex become the fallback for keys that fail the test, so named members keep working
// beside elements.
void InstallIndexer(lua_State* L, TypeInfo& info, lua_CFunction isKey) {
    int set = lua_gettop(L);
    int get = set - 1;
    ForgetTrivialValueMetatable(L, info);
    PushMetatable(L, info);
    int mt = lua_gettop(L);
    lua_pushcfunction(L, isKey);
    lua_pushvalue(L, get);
    lua_getfield(L, mt, "__index");
    lua_pushcclosure(L, &IndexElement, 3);
    lua_setfield(L, mt, "__index");
    lua_pushcfunction(L, isKey);
    lua_pushvalue(L, set);
    lua_getfield(L, mt, "__newindex");
    lua_pushcclosure(L, &NewIndexElement, 3);
    lua_setfield(L, mt, "__newindex");
    lua_settop(L, get - 1);
}

}  // namespace detail

void Alias(lua_State* L, std::string_view alias, std::string_view target) {
    int top = lua_gettop(L);
    // Both names share one table. Publish the target first: a missing target is created as an
    // empty table, and PublishClass would later put the class table in its place while the alias
    // kept the old one.
    detail::PushNamespace(L, target);
    std::string_view leaf = detail::PushParentOf(L, alias);
    lua_pushvalue(L, top + 1);
    lua_setfield(L, -2, std::string(leaf).c_str());
    lua_settop(L, top);
}

TypeInfo* ClassTypeAt(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) return nullptr;
    idx = lua_absindex(L, idx);
    detail::PushClassTypes(L);
    lua_pushvalue(L, idx);
    lua_rawget(L, -2);
    // A table that is no class has no entry, and lua_touserdata turns that nil into a null
    // pointer.
    auto* info = static_cast<TypeInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return info;
}

}  // namespace gs::lua
