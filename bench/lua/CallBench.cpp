// Calling a Lua function from C++ through LuaRef and the protected-call
// helper beside the bare Lua C API (lua_rawgeti + lua_pcall). Two anchors:
// a bare pcall with a traceback message handler of its own (what any caller
// that reports errors properly must do: the like-for-like anchor) and a bare
// pcall with no handler at all (the floor).
#include <benchmark/benchmark.h>

#include "PairedRatio.h"
#include "scripting/lua/Binding.h"

namespace {

constexpr int kCalls = 2000;

int Traceback(lua_State* L) {
    // Level 1 leaves out this handler itself and starts at the function that raised the error. For
    // an error value that is neither string nor number lua_tostring gives null, and the traceback
    // then comes without a message.
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

struct Fixture {
    gs::lua::LuaState L;
    gs::lua::LuaRef fn;
    int rawRef = LUA_NOREF;
    // Gathers the returned numbers, so that each variant with a result also has to read it from
    // the stack and use it.
    lua_Integer sink = 0;

    Fixture() {
        // The chunk's first result is a closure over n, which makes every call do a small, equal
        // piece of work and keeps its state between calls.
        fn = gs::lua::RunChunk(L, "local n = 0 return function(x) n = n + x return n end", "=f")->at(0);
        // Pushes that same closure for luaL_ref to pop into a slot of its own, so all variants run
        // one function and share its n.
        fn.Push(L);
        rawRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    void Ours() {
        for (int i = 0; i < kCalls; ++i) gs::lua::Call(L, fn, i);
    }
    void Bare() {
        for (int i = 0; i < kCalls; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
            lua_pushinteger(L, i);
            if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
        }
    }
    void BareWithHandler() {
        for (int i = 0; i < kCalls; ++i) {
            lua_pushcfunction(L, &Traceback);
            lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
            lua_pushinteger(L, i);
            // The stack holds handler, function and argument at this point, so -3 is the handler.
            // Another argument would move it to -4.
            lua_pcall(L, 1, 0, -3);
            lua_pop(L, 1);
        }
    }
    void BareReturnWithHandler() {
        for (int i = 0; i < kCalls; ++i) {
            lua_pushcfunction(L, &Traceback);
            lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
            lua_pushinteger(L, i);
            if (lua_pcall(L, 1, 1, -3) == LUA_OK) sink += lua_tointeger(L, -1);
            // Two values in either case: the handler, and above it the result or the error
            // message.
            lua_pop(L, 2);
        }
    }
    void OursReturn() {
        // A call that yields no value adds 0, as the bare variants add nothing when pcall fails.
        for (int i = 0; i < kCalls; ++i) sink += gs::lua::CallReturn<lua_Integer>(L, fn, i).value_or(0);
    }
    void BareReturn() {
        for (int i = 0; i < kCalls; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, rawRef);
            lua_pushinteger(L, i);
            if (lua_pcall(L, 1, 1, 0) == LUA_OK) sink += lua_tointeger(L, -1);
            // One value in either case, the result or the error message, so the pop needs no test.
            lua_pop(L, 1);
        }
    }
};

// Built on the first call and then shared by the benchmarks and main, so n and sink run on from
// one measurement to the next. Nothing here depends on their values.
Fixture& F() {
    static Fixture f;
    return f;
}

void BM_LuaRefCall(benchmark::State& state) {
    for (auto _ : state) F().Ours();
    // One iteration is a whole block of kCalls calls, so the items are single calls and the
    // reported rate compares directly between the variants.
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_BarePcall(benchmark::State& state) {
    for (auto _ : state) F().Bare();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_LuaRefCallReturn(benchmark::State& state) {
    for (auto _ : state) F().OursReturn();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_BarePcallReturn(benchmark::State& state) {
    for (auto _ : state) F().BareReturn();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_BarePcallWithHandler(benchmark::State& state) {
    for (auto _ : state) F().BareWithHandler();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_BarePcallReturnWithHandler(benchmark::State& state) {
    for (auto _ : state) F().BareReturnWithHandler();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_LuaRefCall);
BENCHMARK(BM_BarePcallWithHandler);
BENCHMARK(BM_BarePcall);
BENCHMARK(BM_LuaRefCallReturn);
BENCHMARK(BM_BarePcallReturn);
BENCHMARK(BM_BarePcallReturnWithHandler);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Fixture& f = F();
    auto ours = [&] { f.Ours(); };
    auto oursReturn = [&] { f.OursReturn(); };
    auto bare = [&] { f.Bare(); };
    auto bareReturn = [&] { f.BareReturn(); };
    auto bareHandler = [&] { f.BareWithHandler(); };
    auto bareReturnHandler = [&] { f.BareReturnWithHandler(); };
    gs::bench::CheckMethod("rawgeti+pcall with a handler", bareReturnHandler);
    // Each pair does equal work: these two drop the result, the next two convert one integer.
    // Swapping in an anchor of the other kind would count the result's cost as the helper's.
    gs::bench::PrintTimeRatio("call Lua, LuaRef+Call / rawgeti+pcall with traceback handler",
                              gs::bench::TimeRatio(ours, bareHandler), 1.1);
    gs::bench::PrintTimeRatio("call Lua with a result, CallReturn / rawgeti+pcall with traceback handler",
                              gs::bench::TimeRatio(oursReturn, bareReturnHandler), 1.1);
    // The floor installs no handler, so these ratios include the price of error reporting and are
    // printed for information only.
    gs::bench::PrintInfoRatio("call Lua, LuaRef+Call / rawgeti+pcall without any handler (the floor)",
                              gs::bench::TimeRatio(ours, bare));
    gs::bench::PrintInfoRatio("call Lua with a result, CallReturn / rawgeti+pcall without any handler (the floor)",
                              gs::bench::TimeRatio(oursReturn, bareReturn));
    return 0;
}
