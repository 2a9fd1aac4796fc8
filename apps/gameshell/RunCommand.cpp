#include "RunCommand.h"
#include "RunSettings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "RunInput.h"
#include "boot/Boot.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "shell/PlatformProfile.h"

namespace fs = std::filesystem;

namespace gs {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "gameshell").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "gameshell").string();
    return (fs::temp_directory_path() / "gameshell").string();
}

namespace {
int Fail(const std::string& msg) {
    std::fprintf(stderr, "gameshell run: %s\n", msg.c_str());
    return 2;
}
}  // namespace

int Run(const RunOptions& o) {
    if (auto bad = ApplySettingOptions(o.sets, o.target)) return Fail(*bad);
    if (o.listSettings) {
        PrintSettings(stdout);
        return 0;
    }
    std::error_code ec;
    if (o.assetsDir.empty()) return Fail("--assets DIR is required");
    if (!fs::is_directory(o.assetsDir, ec)) return Fail("assets directory " + o.assetsDir + " is not a readable directory");
    {
        fs::directory_iterator probe(o.assetsDir, ec);
        if (ec) return Fail("assets directory " + o.assetsDir + " cannot be read: " + ec.message());
    }
    if (o.frames && *o.frames < 0) return Fail("--frames must not be negative");
    if (o.fixedDt && !(*o.fixedDt > 0.0)) return Fail("--fixed-dt must be a positive number of seconds");
    RunInput input;
    if (auto error = input.Start(o.input, o.recordInput)) return Fail(*error);

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    fs::create_directories(dataDir, ec);
    if (ec) return Fail("cannot create data directory " + dataDir + ": " + ec.message());

    Application::SetAssetsDir(fs::absolute(o.assetsDir).string());
    Application::SetPersistentDataDir(fs::absolute(dataDir).string());
    AssetBundle::SetLooseFilesAllowed(Profile::IsEditor());

    World& world = World::Main();
    if (o.fixedDt) {
        world.SetClock(std::make_unique<FixedStepClock>(*o.fixedDt));
    } else {
        world.SetClock(std::make_unique<SteadyClock>());
    }

    RegisterAll();
    try {
        LoadFirstScene((fs::path(o.assetsDir) / "first-scene.json").string());
    } catch (const std::exception& e) {
        return Fail(std::string("first scene: ") + e.what());
    }

    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    long long frames = 0;
    while (!Application::IsQuitRequested() && (!o.frames || frames < *o.frames)) {
        world.Tick();
        ++frames;
        if (!o.fixedDt) {
            // Real time: pace frames at the target rate.
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            next += std::chrono::nanoseconds(1'000'000'000LL / fps);
            auto now = clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;
            }
        }
    }
    world.DestroyAll();
    input.Stop();
    StopWorkers();
    return Application::ExitCode();
}

}  // namespace gs
