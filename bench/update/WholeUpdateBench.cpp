// The whole hot update of one 256 MiB full pack, as the boot runs it with the
// frame loop at 60 fps (patch list, download, MD5, unpack, merge), against
// the same work by the standard tools on the same pack from the same nginx:
//   curl -s -o pack.zip URL && md5sum pack.zip && unzip -qq -o pack.zip -d
//   unzip && mv unzip/* resources/
// Every round starts both sides from an empty writable directory; rounds
// alternate the first side. The ratio is a speed, ours / anchor (anchor time /
// our time): median, min and max over the rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "BenchTools.h"
#include "MakeUpdate.h"
#include "PairedRatio.h"
#include "boot/Boot.h"
#include "boot/GameBehaviour.h"
#include "boot/GameManager.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "peers/NginxPeer.h"
#include "platform/PlatformManager.h"
#include "resources/ResourceManager.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"
#include "update/UpdateManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPackBytes = 256u << 20;
constexpr int kFiles = 2000;
constexpr int kRounds = 7;

std::string VersionXml(long long code, const std::string& patcherUrl) {
    return "<root><patcherurl>" + patcherUrl + "</patcherurl><versioncode>" + std::to_string(code) +
           "</versioncode><versionstring>1." + std::to_string(code) + "</versionstring></root>";
}

struct Setup {
    fs::path tmp, assets, data, www;
    std::string sourceDir;
};

// The engine and the shell's managers as a fresh process has them.
void FreshShell(const Setup& s) {
    gs::World::ResetForTests(1.0 / 60.0);
    gs::BuildSettings::ResetForTests();
    gs::BuildSettings::Set("target.profile", "android");
    gs::Application::ClearQuitRequest();
    gs::Application::SetAssetsDir(s.assets.string());
    gs::Application::SetPersistentDataDir(s.data.string());
    gs::LogManager::ResetForTests();
    gs::ResourceManager::ResetForTests();
    gs::LuaManager::ResetForTests();
    gs::GameManager::ResetForTests();
    gs::PlatformManager::ResetForTests();
    gs::UpdateManager::ResetForTests();
    gs::RegisterAll();
    gs::MainThreadQueue::Main().Drain();
}

bool Started() {
    gs::GameObject* gm = gs::World::Main().Find("GameManager");
    auto* root = gm ? gm->GetComponent<gs::GameBehaviour>() : nullptr;
    return root && root->IsGameLogicStarted();
}

}  // namespace

int main() {
    if (gs::peers::NginxPeer::FindBinary().empty()) {
        std::printf("skipped: nginx is not installed\n");
        return 0;
    }
    const gs::bench::ScratchDir scratch("whole-update-bench");
    Setup s;
    s.tmp = scratch.Path();
    s.assets = s.tmp / "assets";
    s.data = s.tmp / "data";
    s.www = s.tmp / "www";
    gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
    fs::create_directories(s.www / "packs");

    const char* src = std::getenv("GS_SOURCE_DIR");
    const fs::path source = src ? src : GS_SOURCE_DIR_FALLBACK;
    gs::peers::NginxPeer nginx(s.www, source / "tests/peers/nginx/nginx.conf.in", std::chrono::minutes(20));
    const std::string patcherUrl = nginx.Url("patcher.txt");

    // The package: version 1, the example game's dialogs, a main script.
    gs::bench::WriteFile(s.assets / "resources/version.txt", VersionXml(1, patcherUrl));
    fs::create_directories(s.assets / "builtin/Prefabs");
    for (const char* name : {"UpdateDlg.json", "UpdateErrDlg.json"})
        fs::copy_file(source / "examples/hello/builtin/Prefabs" / name, s.assets / "builtin/Prefabs" / name);
    gs::BuildSettings::Set("target.profile", "android");
    gs::AssetPack::WriteFile((s.assets / "resources/encrypts/frameworks/luamain.txt").string(),
                             {{gs::PackKind::Text, "luamain.txt",
                               gs::ScriptCipher::Encrypt("function GameInit() end\nfunction GameExit() end\n")}});

    // The update: a full pack to version 2 of 2,000 files.
    const fs::path packSrc = s.tmp / "pack-src";
    std::mt19937_64 gen(42);
    gs::bench::WriteFile(packSrc / "version.txt", VersionXml(2, patcherUrl));
    const std::size_t each = kPackBytes / kFiles * 51 / 50;
    for (int i = 0; i < kFiles; ++i)
        gs::bench::WriteFile(packSrc / ("dir" + std::to_string(i % 40)) / ("file" + std::to_string(i) + ".bin"),
                             gs::bench::AssetLikeBytes(gen, each));
    gs::MakeUpdateOptions o;
    o.dir = packSrc.string();
    o.versionCode = 2;
    o.versionString = "1.2";
    o.type = "all";
    o.client = "all";
    o.out = (s.www / "packs/p2.zip").string();
    o.patcher = (s.www / "patcher.txt").string();
    o.url = nginx.Url("packs");
    auto made = gs::MakeUpdate(o);
    fs::remove_all(packSrc);
    std::printf("pack: %d files, %.1f MiB\n", kFiles, static_cast<double>(made.bytes) / (1 << 20));

    const fs::path toolDir = s.tmp / "tool";
    auto fresh = [&] {
        fs::remove_all(s.data);
        fs::remove_all(toolDir);
        fs::create_directories(toolDir / "resources");
        gs::bench::WriteBack();
    };
    // The loop runs until the game has started: the frame it starts in holds
    // the game's own start (its main script compiled and run, its first
    // scene), which any game does once; every frame before it is the update's.
    double updateWorst = 0, startWorst = 0;
    auto ours = [&] {
        FreshShell(s);
        gs::LoadFirstScene("");
        gs::bench::RunFramesUntil(
            [&] {
                const auto t0 = std::chrono::steady_clock::now();
                gs::World::Main().Tick();
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                double& worst = Started() ? startWorst : updateWorst;
                worst = std::max(worst, took);
            },
            Started, std::chrono::minutes(5));
        if (gs::UpdateManager::GetInstance().GetCurrentVersionCode() != 2) {
            std::fprintf(stderr, "the update did not reach version 2\n");
            std::exit(1);
        }
    };
    const std::string t = toolDir.string();
    auto tools = [&] {
        gs::bench::Shell("curl -s -o '" + t + "/pack.zip' '" + nginx.Url("packs/p2.zip") + "' && md5sum '" + t +
                         "/pack.zip' > /dev/null && unzip -qq -o '" + t + "/pack.zip' -d '" + t + "/unzip' && mv '" +
                         t + "'/unzip/* '" + t + "/resources/'");
    };
    gs::bench::PrintSpeedRatio("whole update of a 256 MiB pack vs curl + md5sum + unzip + mv",
                               gs::bench::PairedRounds(ours, tools, kRounds, fresh).Inverse(), 0.9);
    std::printf("longest frame of the update's own steps: %.1f ms (goal <= 16 ms)\n", updateWorst * 1000);
    std::printf("longest frame of the game's start after it: %.1f ms (shown)\n", startWorst * 1000);
    gs::World::ResetForTests();
    gs::UpdateManager::ResetForTests();
    return 0;
}
