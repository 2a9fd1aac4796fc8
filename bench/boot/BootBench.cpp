// The shell's hot paths beside their anchors, measured in one run:
//  - the per-frame call of "LuaMainTick" through the shell's function
//    reference vs a bare lua_rawgeti + lua_pcall of the same function;
//  - one frame of the loop with 1,000 idle components (cost per component).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "PairedRatio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "scripting/lua/Binding.h"

namespace {

// ---- LuaMainTick -----------------------------------------------------------

struct TickFixture {
    // Declared before tick, so it is destroyed after it: the reference goes while the state is
    // still open.
    gs::lua::LuaState L;
    gs::lua::LuaRef tick;
    int raw = LUA_NOREF;
    TickFixture() {
        gs::lua::RunChunk(L, "local t = 0 function LuaMainTick(ms) t = t + ms end", "=tick");
        gs::lua::PinMessageHandler(L);  // as LuaManager does
        tick = gs::lua::LuaRef::Global(L, "LuaMainTick");
        // The global is fetched again and luaL_ref pops it into a registry slot, so Ours and Bare
        // call the same closure and differ only in how they reach it.
        lua_getglobal(L, "LuaMainTick");
        raw = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    void Ours(int n) {
        for (int i = 0; i < n; ++i) gs::lua::CallFromHost(L, tick, 16.6667);
    }
    void Bare(int n) {
        for (int i = 0; i < n; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, raw);
            lua_pushnumber(L, 16.6667);
            // No results are asked for, so a successful call leaves nothing behind and a failed
            // one leaves the error value. Popping that one value keeps the stack level however
            // large n is.
            if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
        }
    }
};

void BM_TickThroughShellRef(benchmark::State& state) {
    TickFixture f;
    for (auto _ : state) f.Ours(1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickThroughShellRef);

void BM_TickBare(benchmark::State& state) {
    TickFixture f;
    for (auto _ : state) f.Bare(1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickBare);

// ---- idle components -------------------------------------------------------

class Idle : public gs::Component {
public:
    void Update() override {}
};

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
    // The library may run this function several times while it looks for an iteration count, and
    // the world outlives each run. Without the reset the components would pile up past 1,000.
    gs::World::ResetForTests();
    for (int i = 0; i < 1000; ++i) gs::World::Main().CreateGameObject("o")->AddComponent<Idle>();
    for (auto _ : state) gs::World::Main().Tick();
    // The rate is components per second and kInvert turns it into seconds per component: 1,000
    // frames in 10 ms are 1e8 a second, so 1e-8 s, or 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    gs::World::ResetForTests();
}
BENCHMARK(BM_FrameWith1000IdleComponents);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);

    TickFixture tick;
    auto ours = [&] { tick.Ours(2000); };
    auto bare = [&] { tick.Bare(2000); };
    gs::bench::CheckMethod("bare rawgeti+pcall", bare);
    gs::bench::PrintTimeRatio("LuaMainTick via the shell's reference vs bare rawgeti+pcall",
                              gs::bench::TimeRatio(ours, bare), 1.1);

    gs::World::ResetForTests();
    for (int i = 0; i < 1000; ++i) gs::World::Main().CreateGameObject("o")->AddComponent<Idle>();
    auto t0 = std::chrono::steady_clock::now();
    constexpr int kFrames = 2000;
    for (int i = 0; i < kFrames; ++i) gs::World::Main().Tick();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    // Total over frames over components: 20 ms for 2,000 frames is 10,000 ns a frame, 10 ns each.
    std::printf("frame with 1000 idle components: %.1f ns per component\n", ns / kFrames / 1000.0);
    return 0;
}
