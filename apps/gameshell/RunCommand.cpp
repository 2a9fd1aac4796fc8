/*
 * Turns parsed run options into one headless run: it checks settings, package, numbers, captures
 * and input, then points the engine at the package, picks a clock, loads the first scene and ticks
 * the world until a quit or the frame limit. The checks hand back a message, empty or nullopt on
 * success, which Run prints through Fail and turns into status 2. The stages share engine-wide
 * state, so their order matters: settings go in before UsePackage, and the assets directory is set
 * before the script watch and the first scene use it.
 */
#include "RunCommand.h"
#include "RunSettings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "RunInput.h"
#include "ScriptWatch.h"
#include "boot/Boot.h"
#include "boot/DeviceSettings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SourceTree.h"
#include "engine/audio/AudioSystem.h"
#include "engine/capture/ScreenCapture.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/Common.h"
#include "shell/PlatformProfile.h"

namespace fs = std::filesystem;

namespace gs {

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/gameshell.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "gameshell").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "gameshell").string();
    // With neither variable usable the data goes below the system's temporary directory, so a run
    // can start without a home.
    return (fs::temp_directory_path() / "gameshell").string();
}

namespace {
int Fail(const std::string& msg) {
    std::fprintf(stderr, "gameshell run: %s\n", msg.c_str());
    return 2;
}
}  // namespace

namespace {
// The package the run reads: the assets directory, or a source tree mounted
// as the package's resources in the editor target. Empty on success, else
// what is wrong.
std::string CheckPackage(const RunOptions& o) {
    // Equal emptiness means that both or neither were given, so testing assetsDir alone is enough
    // to pick the message.
    if (o.assetsDir.empty() == o.sourceDir.empty())
        return o.assetsDir.empty() ? "--assets DIR (a packed game) or --source SRC (a source tree) is required"
                                   : "--assets and --source exclude each other";
    if (o.watch && o.sourceDir.empty()) return "--watch needs --source SRC";
    // An empty target passes, because UsePackage sets the editor profile itself for a source tree.
    if (!o.sourceDir.empty() && !o.target.empty() && o.target != "editor")
        return "--source runs the tree in the editor target; --target " + o.target + " needs a packed game (--assets)";
    const std::string& dir = o.sourceDir.empty() ? o.assetsDir : o.sourceDir;
    const char* what = o.sourceDir.empty() ? "assets directory " : "source tree ";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return what + dir + " is not a readable directory";
    // Opening an iterator proves that the entries can be listed; a directory that exists but
    // denies reading passes the test above and is caught here.
    fs::directory_iterator probe(dir, ec);
    if (ec) return what + dir + " cannot be read: " + ec.message();
    return "";
}

// "N:REST" with N a positive frame number or step; empty on success.
// `restName` is what the error text calls REST (FILE.png, DIR).
std::string SplitCapture(const std::string& spec, const char* option, const char* restName, long long& n,
                         std::string& rest) {
    // The first colon splits, so REST may hold colons itself: 30:a:b.png gives 30 and a:b.png.
    auto colon = spec.find(':');
    std::string bad = std::string(option) + " wants N:" + restName + " with N a positive whole number, not " + spec;
    if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size()) return bad;
    try {
        std::size_t used = 0;
        n = std::stoll(spec.substr(0, colon), &used);
        // stoll stops at the first character it cannot use: 12x:a.png leaves used at 2 while colon
        // is 3, and is refused. Text without a number, or a number out of range, throws and ends
        // in the same message.
        if (used != colon || n <= 0) return bad;
    } catch (const std::exception&) {
        return bad;
    }
    rest = spec.substr(colon + 1);
    return "";
}

// Plans the captures asked for; empty on success, else what is wrong.
std::string PlanCaptures(const RunOptions& o) {
    ScreenCapture::Reset();
    long long n = 0;
    std::string rest;
    for (const auto& spec : o.captures) {
        if (std::string bad = SplitCapture(spec, "--capture", "FILE.png", n, rest); !bad.empty()) return bad;
        ScreenCapture::CaptureFrame(n, rest);
    }
    for (const auto& spec : o.captureEvery) {
        if (std::string bad = SplitCapture(spec, "--capture-every", "DIR", n, rest); !bad.empty()) return bad;
        std::error_code ec;
        // A directory that already exists is no error here, so captures can go into one left by an
        // earlier run.
        fs::create_directories(rest, ec);
        if (ec) return "--capture-every: cannot create " + rest + ": " + ec.message();
        ScreenCapture::CaptureEvery(n, rest);
    }
    return "";
}

// Points the engine at the package, after the settings are in place.
void UsePackage(const RunOptions& o) {
    const std::string& dir = o.sourceDir.empty() ? o.assetsDir : o.sourceDir;
    // An absolute path keeps its meaning if the working directory changes. lexically_normal folds
    // . and .. in the text alone, without looking at the disk.
    Application::SetAssetsDir(fs::absolute(dir).lexically_normal().string());
    if (!o.sourceDir.empty()) {
        // This comes after the --set overrides and so replaces a target.profile given there; it
        // also has to precede the IsEditor test below.
        BuildSettings::Set("target.profile", "editor");
        SourceTree::Mount(Common::GetAssetsInnerPath(true, false), Application::AssetsDir());
    }
    AssetBundle::SetLooseFilesAllowed(Profile::IsEditor());
    LuaManager::SetMainScriptHint("a packed game runs with --assets OUT --target windows (the default target), "
                                  "a source tree with --source SRC");
}
}  // namespace

int Run(const RunOptions& o) {
    if (auto bad = ApplySettingOptions(o.sets, o.target)) return Fail(*bad);
    if (auto bad = ApplyDeviceSettings()) return Fail(*bad);
    // The overrides and device settings are applied by now, so the listing includes them.
    // Returning before CheckPackage lets it work without --assets or --source.
    if (o.listSettings) {
        PrintSettings(stdout);
        return 0;
    }
    std::error_code ec;
    if (std::string bad = CheckPackage(o); !bad.empty()) return Fail(bad);
    if (o.frames && *o.frames < 0) return Fail("--frames must not be negative");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (o.fixedDt && !(*o.fixedDt > 0.0)) return Fail("--fixed-dt must be a positive number of seconds");
    if (std::string bad = PlanCaptures(o); !bad.empty()) return Fail(bad);
    RunInput input;
    if (auto error = input.Start(o.input, o.recordInput)) return Fail(*error);

    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    fs::create_directories(dataDir, ec);
    if (ec) return Fail("cannot create data directory " + dataDir + ": " + ec.message());

    UsePackage(o);
    Application::SetPersistentDataDir(fs::absolute(dataDir).string());
    // Created after UsePackage, since the scripts directory is looked up below AssetsDir.
    std::unique_ptr<ScriptWatch> watch;
    if (o.watch) {
        try {
            watch = std::make_unique<ScriptWatch>((fs::path(Application::AssetsDir()) / "scripts").string());
        } catch (const std::exception& e) {
            return Fail(std::string("--watch: ") + e.what());
        }
    }

    World& world = World::Main();
    if (o.fixedDt) {
        world.SetClock(std::make_unique<FixedStepClock>(*o.fixedDt));
        // A fixed step is for runs that must repeat: so must every random draw.
        Random::InitState(0);
    } else {
        world.SetClock(std::make_unique<SteadyClock>());
    }

    if (!o.audioOut.empty())
        if (auto bad = AudioSystem::StartMix(o.audioOut)) return Fail("--audio-out: " + *bad);

    RegisterAll();
    try {
        LoadFirstScene((fs::path(Application::AssetsDir()) / "first-scene.json").string());
    } catch (const std::exception& e) {
        return Fail(std::string("first scene: ") + e.what());
    }

    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    long long frames = 0;
    bool captureFailed = false;
    while (!Application::IsQuitRequested() && (!o.frames || frames < *o.frames)) {
        if (watch) watch->BeginFrame();
        world.Tick();
        ++frames;
        // A failed capture is reported and remembered, but the loop goes on, so later captures
        // still get their turn.
        for (const auto& error : ScreenCapture::EndOfFrame(world, world.FrameCount())) {
            std::fprintf(stderr, "gameshell run: capture: %s\n", error.c_str());
            captureFailed = true;
        }
        if (!o.fixedDt) {
            // Real time: pace frames at the rate the vertical sync or the
            // target frame rate gives.
            int fps = QualitySettings::EffectiveFrameRate();
            // The deadline advances from the previous deadline and not from the current time, so
            // small oversleeps do not add up. At 60 frames per second the step is 16,666,666 ns.
            next += std::chrono::nanoseconds(1'000'000'000LL / fps);
            auto now = clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                // A late frame drops the lost time; otherwise the frames after a long stall would
                // run without sleeping until they had caught up.
                next = now;
            }
        }
    }
    AudioSystem::StopMix();
    world.DestroyAll();
    input.Stop();
    StopWorkers();
    // A picture asked for and not written fails the run, as CI relies on it.
    if (captureFailed && Application::ExitCode() == 0) return 1;
    // After a failed capture this is reached only with a non-zero exit code, which then wins over
    // the 1 above.
    return Application::ExitCode();
}

}  // namespace gs
