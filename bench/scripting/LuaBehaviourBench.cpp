// One frame of 1,000 LuaBehaviour objects whose module has "Update", beside
// a Lua loop calling the same 1,000 functions with the same argument, in one
// run: the cost per component and the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "PairedRatio.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/Binding.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaManager.h"
#include "scripting/Wraps.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"

namespace {

// Builds one world of 1,000 scripted components and runs their updates three ways: a whole world
// tick, a Lua loop over the same functions, and separate protected calls from C++. Frame1000 does
// the setup once; the benchmark rows reach it through gFrame, while main's lambdas use it
// directly. The Update functions are fetched from the modules during setup, so the two comparison
// sides do not pay for the lookup by name. The three ways share the modules, whose counters keep
// growing from one to the next.
constexpr int kComponents = 1000;

struct Frame1000 {
    std::filesystem::path dir;
    lua_State* L = nullptr;
    gs::lua::LuaRef loop;

    Frame1000() {
        // The process id keeps two runs at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("gs-bench-luabehaviour-" + std::to_string(::getpid()));
        gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
        gs::World::ResetForTests(1.0 / 60.0);
        gs::BuildSettings::ResetForTests();
        gs::BuildSettings::Set("target.profile", "android");
        gs::Application::SetAssetsDir((dir / "assets").string());
        gs::Application::SetPersistentDataDir((dir / "data").string());
        // The registrar has to be in place before the Lua environment is fetched below, since the
        // script components need these bindings.
        gs::LuaManager::SetRegistrar([](lua_State* S) {
            gs::RegisterEngineCore(S);
            gs::RegisterLuaBehaviour(S);
        });
        gs::LogManager::ResetForTests();
        gs::ResourceManager::ResetForTests();
        gs::LuaManager::ResetForTests();
        L = gs::LuaManager::GetInstance().Env();
        // The script must be on disk before the first component names it. Its update is one field
        // read, one addition and one field write, so the figures are mostly the cost of the call.
        gs::AssetPack::WriteFile((dir / "assets/resources/encrypts/bench/mover.txt").string(),
                                 {{gs::PackKind::Text, "mover.txt", gs::ScriptCipher::Encrypt(R"(
                                     local M = {t = 0}
                                     function M:Update(ms) self.t = self.t + ms end
                                     return M)")}});
        lua_createtable(L, kComponents, 0);  // the modules, for the anchor loop
        for (int i = 0; i < kComponents; ++i) {
            auto* go = gs::World::Main().CreateGameObject("Mover" + std::to_string(i));
            auto c = std::make_shared<gs::LuaBehaviour>();
            // The script name is set before AddComponent because the module is pushed straight
            // afterwards, before any frame has run.
            c->mLuaScript = "bench/mover.txt";
            go->AddComponent(c);
            c->GetLuaModule().Push(L);
            // Lua arrays start at 1, so component 0 goes to slot 1 and component 999 to slot 1000.
            lua_rawseti(L, -2, i + 1);
        }
        for (int i = 1; i <= kComponents; ++i) {
            lua_rawgeti(L, -1, i);
            lua_getfield(L, -1, "Update");
            // luaL_ref pops the value on top: first the function, then the module under it. That
            // leaves the modules table on top again for the next round, and entry i - 1 of both
            // vectors belongs to the same module.
            fnRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
            modRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        }
        lua_setglobal(L, "benchModules");
        // The chunk copies the functions into a table of its own and returns a closure over both
        // tables, so the timed loop does two indexed reads and a call for each module.
        auto r = gs::lua::RunChunk(L, R"(
            local mods, fns = benchModules, {}
            for i = 1, #mods do fns[i] = mods[i].Update end
            return function(ms) for i = 1, #mods do fns[i](mods[i], ms) end end)", "=anchor");
        loop = r->front();
        // Ticking once here keeps the cost of Start out of the timed frames.
        gs::World::Main().Tick();  // Start runs in the first frame
    }
    ~Frame1000() {
        gs::World::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Ours() { gs::World::Main().Tick(); }
    void Anchor() { gs::lua::CallFromHost(L, loop, 1000.0 / 60.0); }
    // Each update by a protected call of its own from C++: the same 1,000
    // functions, one setjmp each, with no engine around them (the frame
    // runs them under one protected call for the whole run).
    void FromC() {
        for (int i = 0; i < kComponents; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, fnRefs[i]);
            lua_rawgeti(L, LUA_REGISTRYINDEX, modRefs[i]);
            lua_pushnumber(L, 1000.0 / 60.0);
            // The call consumes the function and its two arguments and keeps no results. A failure
            // leaves one error value, which is popped so that the stack does not grow over the
            // rounds.
            if (lua_pcall(L, 2, 0, 1) != LUA_OK) lua_pop(L, 1);
        }
    }
    std::vector<int> fnRefs, modRefs;
};

Frame1000* gFrame = nullptr;

void BM_FrameOf1000LuaBehaviours(benchmark::State& state) {
    for (auto _ : state) gFrame->Ours();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameOf1000LuaBehaviours);

void BM_LuaLoopOver1000Updates(benchmark::State& state) {
    for (auto _ : state) gFrame->Anchor();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LuaLoopOver1000Updates);

}  // namespace

int main(int argc, char** argv) {
    Frame1000 frame;
    // The rows dereference gFrame without a check, so it must be set before RunBenchmarks.
    gFrame = &frame;
    gs::bench::RunBenchmarks(argc, argv);

    auto ours = [&] { frame.Ours(); };
    auto anchor = [&] { frame.Anchor(); };
    constexpr int kFrames = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame.Ours();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    // The total is divided by frames and then by components: 40 ms over 200 frames is 200,000 ns a
    // frame, or 200 ns per component.
    std::printf("frame with 1000 LuaBehaviour updates: %.1f ns per component\n", ns / kFrames / kComponents);
    gs::bench::CheckMethod("the Lua loop", anchor);
    gs::bench::PrintTimeRatio("1000 LuaBehaviour updates in one frame vs a Lua loop calling the same functions",
                              gs::bench::TimeRatio(ours, anchor), 1.3);
    gs::bench::PrintInfoRatio("a protected call of its own for each update from C++, no engine / the Lua loop",
                              gs::bench::TimeRatio([&] { frame.FromC(); }, anchor));
    gFrame = nullptr;
    return 0;
}
