#pragma once
// Per-state data of the binding runtime: the error sink, the queue of
// references let go of by C++ (on any thread), and the function-identity
// counter. Lives in a registry userdata, so it goes away with the state.
//
// The release queue is shared with every LuaRef made in the state: a LuaRef
// that outlives its state (a callback kept in a process-wide manager) then
// finds the queue marked dead and does nothing instead of touching freed
// memory.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <lua.hpp>

namespace gs::lua {

using ErrorSink = std::function<void(const std::string&)>;

namespace detail {

// Registry references dropped by LuaRefs, waiting for the main thread.
class ReleaseQueue {
public:
    explicit ReleaseQueue(lua_State* main) : mMain(main) {}

    // Any thread. Queues `ref` for release; dropped when the state is gone.
    void Release(int ref);
    // Main thread. Moves out everything queued so far.
    std::vector<int> Take();

    // The state's main thread while the state lives, else nullptr.
    lua_State* Main() const { return mAlive.load(std::memory_order_acquire) ? mMain : nullptr; }
    void MarkDead() { mAlive.store(false, std::memory_order_release); }

private:
    lua_State* mMain;
    std::atomic<bool> mAlive{true};
    std::mutex mMutex;
    std::vector<int> mPending;
};

struct StateData {
    explicit StateData(lua_State* main);
    ~StateData();
    StateData(const StateData&) = delete;
    StateData& operator=(const StateData&) = delete;

    lua_State* main;
    ErrorSink sink;
    std::shared_ptr<ReleaseQueue> queue;
    std::uint32_t nextIdentity = 1;
};

// The runtime data of L's state, or nullptr when InstallRuntime never ran.
StateData* Data(lua_State* L);

}  // namespace detail

// Installs the runtime into a state (idempotent). LuaState does it for you;
// call it yourself only for a state made with luaL_newstate.
void InstallRuntime(lua_State* L);

// Where error texts of failed calls into Lua go. Default: standard error.
void SetErrorSink(lua_State* L, ErrorSink sink);

// Hands `text` to the state's sink. Never throws: a sink that throws is
// reported on standard error instead.
void ReportError(lua_State* L, const std::string& text);

// Frees the registry references that LuaRefs have let go of since the last
// call, then runs one incremental collection step. Main thread only.
// Returns how many references were freed.
int CollectReleased(lua_State* L);

// A stable 32-bit identity for the function at idx: the same function value
// gives the same number for as long as it lives; 0 for anything that is not
// a function. Kept in a weak-keyed registry table, so it never keeps a
// function alive.
std::uint32_t FunctionIdentity(lua_State* L, int idx);

}  // namespace gs::lua
