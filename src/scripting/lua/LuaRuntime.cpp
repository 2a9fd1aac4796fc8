/*
 * Keeps the runtime data of a Lua state in a registry userdata and works on it through
 * detail::Data. InstallRuntime has to run before the data exists; until then CollectReleased and
 * FunctionIdentity return 0 and ReportError writes to standard error. Slots dropped on any thread
 * wait in the ReleaseQueue until CollectReleased frees them.
 */
#include "scripting/lua/LuaRuntime.h"

#include <cstdio>
#include <new>

namespace gs::lua {
namespace detail {

namespace {
// Addresses used as light-userdata registry keys.
const char kStateKey = 0;
const char kIdentityKey = 0;

// Runs only the destructor, because the object was built with placement new and Lua frees the
// block itself.
int StateDataGc(lua_State* L) {
    auto* data = static_cast<StateData*>(lua_touserdata(L, 1));
    data->~StateData();
    return 0;
}
}  // namespace

void ReleaseQueue::Release(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    std::lock_guard lock(mMutex);
    // Checked under the lock: a push that got in before MarkDead is cleared by the Take in
    // ~StateData, and a later one is dropped here.
    if (!mAlive.load(std::memory_order_acquire)) return;
    mPending.push_back(ref);
}

std::vector<int> ReleaseQueue::Take() {
    std::lock_guard lock(mMutex);
    std::vector<int> out;
    out.swap(mPending);
    return out;
}

StateData::StateData(lua_State* m) : main(m), queue(std::make_shared<ReleaseQueue>(m)) {}

StateData::~StateData() {
    queue->MarkDead();
    queue->Take();
}

StateData* Data(lua_State* L) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kStateKey);
    auto* data = static_cast<StateData*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return data;
}

}  // namespace detail

void InstallRuntime(lua_State* L) {
    if (detail::Data(L)) return;
    // L may be a coroutine that is collected early, so the main thread is what gets stored.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);

    void* mem = lua_newuserdatauv(L, sizeof(detail::StateData), 0);
    new (mem) detail::StateData(main);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &detail::StateDataGc);
    lua_setfield(L, -2, "__gc");
    // Set only after the constructor has run, so __gc never sees raw memory.
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kStateKey);

    // function -> identity, weak in its keys
    lua_createtable(L, 0, 0);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &detail::kIdentityKey);
}

void SetErrorSink(lua_State* L, ErrorSink sink) {
    InstallRuntime(L);
    detail::Data(L)->sink = std::move(sink);
}

void ReportError(lua_State* L, const std::string& text) {
    detail::StateData* data = detail::Data(L);
    if (data && data->sink) {
        try {
            data->sink(text);
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lua error sink failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "lua error sink failed\n");
        }
    }
    // Also reached after the sink threw, so the original text is still printed.
    std::fprintf(stderr, "%s\n", text.c_str());
}

int CollectReleased(lua_State* L) {
    detail::StateData* data = detail::Data(L);
    if (!data) return 0;
    // Take empties the queue under its lock, so the slots are freed without holding up threads
    // that release more.
    std::vector<int> refs = data->queue->Take();
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    lua_gc(L, LUA_GCSTEP, 0);
    return static_cast<int>(refs.size());
}

std::uint32_t FunctionIdentity(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TFUNCTION) return 0;
    detail::StateData* data = detail::Data(L);
    if (!data) return 0;
    // A relative index would shift with the pushes below: -1 would then name the identity table.
    idx = lua_absindex(L, idx);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &detail::kIdentityKey);
    lua_pushvalue(L, idx);
    if (lua_rawget(L, -2) == LUA_TNUMBER) {
        auto id = static_cast<std::uint32_t>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return id;
    }
    lua_pop(L, 1);
    std::uint32_t id = data->nextIdentity++;
    // After id 4294967295 the counter wraps to 0 and restarts at 1.
    if (data->nextIdentity == 0) data->nextIdentity = 1;  // 0 stays "no function"
    lua_pushvalue(L, idx);
    lua_pushinteger(L, static_cast<lua_Integer>(id));
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return id;
}

}  // namespace gs::lua
