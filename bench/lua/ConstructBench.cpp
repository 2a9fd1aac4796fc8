// Creating a value userdata through a bound constructor (Vec3(), Vec3.New())
// beside the bare Lua C API: lua_newuserdatauv, placement new, setmetatable.
// Both sides include the collection of what they made.
#include <benchmark/benchmark.h>

#include <new>

#include "PairedRatio.h"
#include "scripting/lua/Binding.h"

namespace {

// Fills one Lua state with a bound class and a hand-written global, then times loops that make
// 2000 values by each route. The static Fixture behind F() compiles the loops once, so the
// benchmarks and main only call ready functions and no Lua compilation falls inside a loop's run.
// main times the two bound routes against the bare one after the benchmark run, on the same state.
constexpr int kObjects = 2000;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Upvalue 1 is the shared metatable. lua_setmetatable pops its copy, leaving the new userdata on
// top as the result.
int HandNew(lua_State* L) {
    new (lua_newuserdatauv(L, sizeof(Vec3), 0)) Vec3();
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}

struct Fixture {
    gs::lua::LuaState L;
    // Declared after L, so these references are destroyed before the state they point into.
    gs::lua::LuaRef viaCall, viaNew, viaHand;

    Fixture() {
        gs::lua::ClassBuilder<Vec3>(L, "Vec3").Constructor<void()>().Field("x", &Vec3::x);
        // This table stays empty: Vec3 has a trivial destructor, so it needs no __gc.
        lua_createtable(L, 0, 1);
        lua_pushcclosure(L, &HandNew, 1);
        lua_setglobal(L, "HandVec3");
        viaCall = Loop("Vec3()");
        viaNew = Loop("Vec3.New()");
        viaHand = Loop("HandVec3()");
    }
    gs::lua::LuaRef Loop(const std::string& make) {
        // The expression is pasted into the loop body, giving "v = Vec3()" for example, so no
        // wrapper call is timed. Each pass overwrites v, which makes the previous object garbage.
        std::string code = "local make = function() return " + make + " end "
                           "return function(n) local v for i = 1, n do v = " + make + " end return v end";
        return gs::lua::RunChunk(L, code, "=loop")->at(0);
    }
    void Run(const gs::lua::LuaRef& loop) { gs::lua::Call(L, loop, kObjects); }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_BoundConstructorCall(benchmark::State& state) {
    for (auto _ : state) F().Run(F().viaCall);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_BoundConstructorNew(benchmark::State& state) {
    for (auto _ : state) F().Run(F().viaNew);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
void BM_HandNewUserdata(benchmark::State& state) {
    for (auto _ : state) F().Run(F().viaHand);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BoundConstructorCall);
BENCHMARK(BM_BoundConstructorNew);
BENCHMARK(BM_HandNewUserdata);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Fixture& f = F();
    auto viaCall = [&] { f.Run(f.viaCall); };
    auto viaNew = [&] { f.Run(f.viaNew); };
    auto viaHand = [&] { f.Run(f.viaHand); };
    gs::bench::CheckMethod("the bare userdata", viaHand);
    gs::bench::PrintTimeRatio("construct, Vec3() / bare userdata", gs::bench::TimeRatio(viaCall, viaHand), 2.0);
    gs::bench::PrintTimeRatio("construct, Vec3.New() / bare userdata", gs::bench::TimeRatio(viaNew, viaHand), 2.0);
    return 0;
}
