// The shell's hot paths beside their anchors, measured in one run:
//  - the per-frame call of "LuaMainTick" through the shell's function
//    reference vs a bare lua_rawgeti + lua_pcall of the same function;
//  - one frame of the loop with 1,000 idle components (cost per component);
//  - loading a 1 MiB enciphered script (pack open, read, decipher, close)
//    vs reading the same file and deciphering it directly with nettle.
#include <benchmark/benchmark.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "PairedRatio.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/Binding.h"
#include "shell/BuildSettings.h"
#include "shell/ScriptCipher.h"

namespace {

// ---- LuaMainTick -----------------------------------------------------------

struct TickFixture {
    gs::lua::LuaState L;
    gs::lua::LuaRef tick;
    int raw = LUA_NOREF;
    TickFixture() {
        gs::lua::RunChunk(L, "local t = 0 function LuaMainTick(ms) t = t + ms end", "=tick");
        gs::lua::PinMessageHandler(L);  // as LuaManager does
        tick = gs::lua::LuaRef::Global(L, "LuaMainTick");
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
    gs::World::ResetForTests();
    for (int i = 0; i < 1000; ++i) gs::World::Main().CreateGameObject("o")->AddComponent<Idle>();
    for (auto _ : state) gs::World::Main().Tick();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    gs::World::ResetForTests();
}
BENCHMARK(BM_FrameWith1000IdleComponents);

// ---- 1 MiB script ----------------------------------------------------------

struct ScriptFixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "gs-bench-script";
    std::string packPath;
    std::string rawPath;
    std::string key = gs::ScriptCipher::SettingKey();
    std::string iv = gs::ScriptCipher::SettingIv();

    ScriptFixture() {
        std::filesystem::remove_all(dir);
        std::mt19937 rng(7);
        std::string source;
        while (source.size() < (1u << 20)) source += "local v" + std::to_string(rng()) + " = " + std::to_string(rng()) + "\n";
        source.resize(1u << 20);
        std::string cipher = gs::ScriptCipher::Encrypt(source);
        gs::BuildSettings::Set("target.profile", "android");
        gs::Application::SetAssetsDir((dir / "assets").string());
        gs::Application::SetPersistentDataDir((dir / "data").string());
        packPath = (dir / "assets/resources/encrypts/big.txt").string();
        gs::AssetPack::WriteFile(packPath, {{gs::PackKind::Text, "big.txt", cipher}});
        rawPath = (dir / "raw.txt").string();
        std::ofstream(rawPath, std::ios::binary) << cipher;
        gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
        gs::ResourceManager::GetInstance();
    }
    ~ScriptFixture() { std::filesystem::remove_all(dir); }

    std::size_t Ours() { return gs::ResourceManager::GetInstance().LuaAssetCustomLoader("big")->size(); }

    // Read the file, Base64-decode, DES-CBC decipher: nettle alone.
    std::size_t Direct() {
        std::ifstream in(rawPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        base64_decode_ctx b64;
        base64_decode_init(&b64);
        std::string data(BASE64_DECODE_LENGTH(text.size()), '\0');
        std::size_t len = data.size();
        base64_decode_update(&b64, &len, reinterpret_cast<std::uint8_t*>(data.data()), text.size(), text.data());
        data.resize(len);
        des_ctx des;
        des_set_key(&des, reinterpret_cast<const std::uint8_t*>(key.data()));
        std::uint8_t ivb[8];
        std::copy(iv.begin(), iv.end(), ivb);
        std::string plain(data.size(), '\0');
        cbc_decrypt(&des, reinterpret_cast<nettle_cipher_func*>(des_decrypt), 8, ivb, data.size(),
                    reinterpret_cast<std::uint8_t*>(plain.data()), reinterpret_cast<const std::uint8_t*>(data.data()));
        plain.resize(plain.size() - static_cast<unsigned char>(plain.back()));
        return plain.size();
    }
};

void BM_LoadEncipheredScript(benchmark::State& state) {
    ScriptFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Ours());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_LoadEncipheredScript)->Unit(benchmark::kMillisecond);

void BM_DecipherDirectly(benchmark::State& state) {
    ScriptFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Direct());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_DecipherDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);

    TickFixture tick;
    gs::bench::PrintRatio("LuaMainTick via the shell's reference vs bare rawgeti+pcall",
                          gs::bench::PairedTimeRatio([&] { tick.Ours(2000); }, [&] { tick.Bare(2000); }), 1.1);

    ScriptFixture script;
    gs::bench::PrintRatio("1 MiB enciphered script from its pack vs read + nettle decipher",
                          gs::bench::PairedTimeRatio([&] { script.Ours(); }, [&] { script.Direct(); }, 15), 1.3);

    gs::World::ResetForTests();
    for (int i = 0; i < 1000; ++i) gs::World::Main().CreateGameObject("o")->AddComponent<Idle>();
    auto t0 = std::chrono::steady_clock::now();
    constexpr int kFrames = 2000;
    for (int i = 0; i < kFrames; ++i) gs::World::Main().Tick();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    std::printf("frame with 1000 idle components: %.1f ns per component\n", ns / kFrames / 1000.0);
    return 0;
}
