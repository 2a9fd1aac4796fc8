// Coroutine: a Lua function run as a per-frame routine of the engine.
//
//   local co = Coroutine.Start(function()
//       coroutine.yield()        -- resume next frame
//       coroutine.yield(0.5)     -- resume once half a second of game time passed
//       coroutine.yield(request) -- resume the frame after the request completed
//       coroutine.yield(other)   -- resume once another Coroutine has ended
//   end, owner)                  -- optional: a Component or GameObject
//
// Start runs the first step at once; the engine's routine scheduler
// (World::StartRoutine) resumes the Lua coroutine once per frame while what
// it waits for is not over. Each step runs through the one protected-call
// helper; an error inside the function goes to the error sink, with the
// coroutine's traceback, and ends it. Destroying the owner ends it at its
// waiting point, as does Stop; a stopped coroutine is never resumed again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"

namespace gs {

namespace {

// One script routine; the handle scripts hold.
struct ScriptRoutine {
    lua::LuaRef thread;
    const Object* owner = nullptr;  // compared only, never followed
    bool running = true;
    bool stopRequested = false;
};

// Script routines started in this process, for StopAll (main thread).
std::vector<std::weak_ptr<ScriptRoutine>>& Started() {
    static std::vector<std::weak_ptr<ScriptRoutine>> list;
    return list;
}

// What a step asked to wait for.
struct Wait {
    enum Kind { End, Frame, Seconds, Request, Other } kind = End;
    double until = 0.0;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<ScriptRoutine> other;
};

// (thread) -> "yield", value | "end" | "error", text. Runs inside PCall, so
// the coroutine's own errors come back as results, with its traceback.
int ResumeOnce(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    int nres = 0;
    int status = lua_resume(co, L, 0, &nres);
    if (status == LUA_YIELD || status == LUA_OK) {
        lua_pushstring(L, status == LUA_YIELD ? "yield" : "end");
        if (nres > 0) {
            lua_pushvalue(co, -nres);
            lua_xmove(co, L, 1);
        } else {
            lua_pushnil(L);
        }
        lua_pop(co, nres);
        return 2;
    }
    lua_xmove(co, L, 1);  // the error value
    const char* msg = luaL_tolstring(L, -1, nullptr);
    lua_pushliteral(L, "error");
    luaL_traceback(L, co, msg, 0);
    return 2;
}

// Resumes r once on L (the running thread) and says what it waits for next.
Wait Step(lua_State* L, ScriptRoutine& r) {
    if (!L || r.stopRequested) return {};
    if (!lua_checkstack(L, 4)) {
        lua::ReportError(L, "Coroutine: stack overflow");
        return {};
    }
    int top = lua_gettop(L);
    lua_pushcfunction(L, &ResumeOnce);
    r.thread.Push(L);
    if (lua_type(L, -1) != LUA_TTHREAD || !lua::PCall(L, 1, 2)) {
        lua_settop(L, top);
        return {};
    }
    Wait w;
    std::string what = lua_tostring(L, top + 1);
    int v = top + 2;
    if (what == "error") {
        lua::ReportError(L, lua_tostring(L, v));
    } else if (what == "yield") {
        if (lua_isnil(L, v)) {
            w.kind = Wait::Frame;
        } else if (lua_type(L, v) == LUA_TNUMBER) {
            double seconds = lua_tonumber(L, v);
            w.kind = seconds > 0.0 ? Wait::Seconds : Wait::Frame;
            w.until = static_cast<double>(Time::time()) + seconds;
        } else if (auto op = lua::Stack<std::shared_ptr<AsyncOperation>>::Is(L, v)
                                 ? lua::Stack<std::shared_ptr<AsyncOperation>>::Get(L, v)
                                 : nullptr) {
            w.kind = Wait::Request;
            w.op = std::move(op);
        } else if (auto other = lua::Stack<std::shared_ptr<ScriptRoutine>>::Is(L, v)
                                    ? lua::Stack<std::shared_ptr<ScriptRoutine>>::Get(L, v)
                                    : nullptr) {
            w.kind = Wait::Other;
            w.other = std::move(other);
        } else {
            r.thread.Push(L);
            const char* msg = lua_pushfstring(L,
                                              "Coroutine: cannot wait for a %s (nil, a number of seconds, a "
                                              "request or a Coroutine expected)",
                                              lua::detail::KindName(L, v));
            luaL_traceback(L, lua_tothread(L, -2), msg, 0);
            lua::ReportError(L, lua_tostring(L, -1));
        }
    }
    lua_settop(L, top);
    return w;
}

// When the wait `w` of r is over (a stop ends every wait).
std::function<bool()> ReadyWhen(const std::shared_ptr<ScriptRoutine>& r, Wait w) {
    switch (w.kind) {
        case Wait::Seconds:
            return [r, at = w.until] { return r->stopRequested || Time::time() + 1e-5 >= at; };
        case Wait::Request:
            return [r, op = std::move(w.op)] {
                return r->stopRequested || (op->IsDone() && op->CompletedFrame() < World::Main().FrameCount());
            };
        case Wait::Other:
            return [r, o = std::move(w.other)] { return r->stopRequested || !o->running; };
        default:
            return [] { return true; };  // the next frame
    }
}

// The engine routine driving one script routine. `first` is the thread that
// called Start: the first step runs on it, later ones on the main thread.
// The awaiter is a named local: GCC 12 destroys a temporary awaiter holding
// a std::function twice.
Routine Drive(std::shared_ptr<ScriptRoutine> r, lua_State* first) {
    struct Ended {
        ScriptRoutine& r;
        ~Ended() {
            r.running = false;
            r.thread.Reset();
        }
    } ended{*r};
    // Later steps ask for the state anew: it may have been closed meanwhile.
    for (lua_State* L = first;; L = r->thread.State()) {
        Wait w = Step(L, *r);
        if (w.kind == Wait::End) break;
        WaitUntil wait{ReadyWhen(r, std::move(w))};
        co_await wait;
    }
}

std::shared_ptr<ScriptRoutine> Start(lua_State* L, wrap::LuaFunction fn, Component* owner) {
    auto r = std::make_shared<ScriptRoutine>();
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, fn.index);
    lua_xmove(L, co, 1);
    r->thread = lua::LuaRef::FromStack(L, -1);
    lua_pop(L, 1);
    r->owner = owner;
    auto& started = Started();
    std::erase_if(started, [](const std::weak_ptr<ScriptRoutine>& w) { return w.expired(); });
    started.push_back(r);
    World::Main().StartRoutine(owner, Drive(r, L));
    return r;
}

void StopAll(const Object* owner) {
    for (auto& w : Started())
        if (auto r = w.lock(); r && r->owner == owner) r->stopRequested = true;
}

}  // namespace

void RegisterEngineRoutine(lua_State* L) {
    using wrap::LuaFunction;
    lua::ClassBuilder<ScriptRoutine>(L, "Coroutine")
        .Static("Start", [](lua_State* S, LuaFunction fn) { return Start(S, fn, nullptr); },
                [](lua_State* S, LuaFunction fn, Component& owner) { return Start(S, fn, &owner); },
                [](lua_State* S, LuaFunction fn, GameObject& owner) { return Start(S, fn, owner.transform()); },
                [](lua_State* S, LuaFunction fn, std::nullptr_t) { return Start(S, fn, nullptr); })
        .Static("StopAll", [](Component& owner) { StopAll(&owner); },
                [](GameObject& owner) { StopAll(owner.transform()); })
        .Method("Stop", [](ScriptRoutine& r) { r.stopRequested = true; })
        .Property("running", [](const ScriptRoutine& r) { return r.running && !r.stopRequested; });
}

}  // namespace gs
