// The update survives being killed anywhere. The shell runs as a child
// process against a loopback update server offering a full pack and two diff
// packs; it is killed with SIGKILL at points spread over a whole update
// (downloads, unpacking, merging, the clean-up), started again, and must end
// at the newest version with the same tree as a run that was never killed,
// and nothing left in "temp" or "unzip".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/assets/AssetPack.h"
#include "MakeUpdate.h"
#include "peers/HttpPeer.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string VersionXml(long long code, const std::string& url) {
    return "<root><patcherurl>" + url + "</patcherurl><versioncode>" + std::to_string(code) +
           "</versioncode><versionstring>1." + std::to_string(code) + "</versionstring></root>";
}

std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string rel = e.path().lexically_relative(dir).generic_string();
        if (rel != "game.log") out[rel] = test::ReadFile(e.path());
    }
    return out;
}

std::string Binary() { return GS_GAMESHELL_BINARY; }

class Child {
public:
    Child(const std::string& bin, const fs::path& assets, const fs::path& data) {
        std::vector<std::string> args{bin,          "run",          "--target", "android", "--assets", assets.string(),
                                      "--data-dir", data.string(), "--fixed-dt", "0.016", "--frames", "100000000"};
        mPid = ::fork();
        if (mPid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Child() {
        if (mPid > 0) Kill();
    }
    void Kill() {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
    // The exit code, or -1 when it did not end within `limit` (it is killed then).
    int Wait(std::chrono::milliseconds limit) {
        auto end = Clock::now() + limit;
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(mPid, &status, WNOHANG);
            if (r == mPid) {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(2ms);
        }
    }

private:
    pid_t mPid = -1;
};

// What a killed run left behind, roughly: where in the update it died.
std::string Phase(const fs::path& res) {
    std::error_code ec;
    auto has = [&](const char* rel) { return fs::exists(res / rel, ec); };
    if (has("version.new.txt")) return "merging";
    if (has("unzip")) return "unpacking";
    if (has("temp/p5.zip") || has("temp/p6.zip") || has("temp/p7.zip")) return "downloading";
    if (has("temp")) return "patch list or clean-up";
    return "start";
}

TEST(UpdateCrash, KilledAnywhereTheNextRunEndsAtTheNewestVersion) {
    const std::string bin = Binary();
    ASSERT_TRUE(fs::exists(bin)) << "the gameshell binary is not built: " << bin;
    test::TempDir tmp;
    const fs::path www = tmp.path() / "www", assets = tmp.path() / "assets";
    peers::HttpPeer peer(www, std::chrono::minutes(5));

    // The package: version 1, a main script that quits as soon as the game
    // logic starts, the example game's dialogs.
    test::WriteFile(assets / "resources/version.txt", VersionXml(1, peer.Url("patcher.txt")));
    AssetPack::WriteFile((assets / "resources/encrypts/frameworks/luamain.txt").string(),
                         {{PackKind::Text, "luamain.txt",
                           ScriptCipher::Encrypt("function GameInit() GameManager.GetInstance():GameExit() end\n"
                                                 "function GameExit() end\n")}});
    fs::create_directories(assets / "builtin/Prefabs");
    for (const char* name : {"UpdateDlg.json", "UpdateErrDlg.json"})
        fs::copy_file(test::SourceDir() / "examples/hello/builtin/Prefabs" / name, assets / "builtin/Prefabs" / name);

    // A full pack to 5 (many files and a large one), then diffs to 6 and 7
    // replacing some files and adding others.
    std::mt19937 gen(11);
    auto bytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) c = static_cast<char>(gen());
        return s;
    };
    auto pack = [&](long long code, const char* type, const std::map<std::string, std::string>& files) {
        fs::path src = tmp.path() / ("src" + std::to_string(code));
        test::WriteFile(src / "version.txt", VersionXml(code, peer.Url("patcher.txt")));
        for (const auto& [rel, b] : files) test::WriteFile(src / rel, b);
        MakeUpdateOptions o;
        o.dir = src.string();
        o.versionCode = code;
        o.versionString = "1." + std::to_string(code);
        o.type = type;
        o.client = "all";
        o.out = (www / "packs" / ("p" + std::to_string(code) + ".zip")).string();
        o.patcher = (www / "patcher.txt").string();
        o.url = peer.Url("packs");
        MakeUpdate(o);
    };
    std::map<std::string, std::string> full, diff6, diff7;
    for (int i = 0; i < 400; ++i) full["ui/f" + std::to_string(i) + ".bin"] = bytes(4096);
    full["big/assets.bin"] = bytes(3u << 20);
    for (int i = 0; i < 400; i += 3) diff6["ui/f" + std::to_string(i) + ".bin"] = bytes(2048);
    for (int i = 0; i < 100; ++i) diff6["new6/g" + std::to_string(i) + ".bin"] = bytes(4096);
    diff7["big/assets.bin"] = bytes(2u << 20);
    for (int i = 0; i < 400; i += 7) diff7["ui/f" + std::to_string(i) + ".bin"] = bytes(1000);
    pack(5, "all", full);
    pack(6, "diff", diff6);
    pack(7, "diff", diff7);

    // A run never killed gives the tree every other run must end with.
    const fs::path refData = tmp.path() / "ref";
    auto t0 = Clock::now();
    {
        Child clean(bin, assets, refData);
        ASSERT_EQ(clean.Wait(60s), 0);
    }
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
    const auto want = Tree(refData / "resources");
    ASSERT_NE(want.find("version.txt"), want.end());
    ASSERT_EQ(want.at("version.txt"), VersionXml(7, peer.Url("patcher.txt")));
    ASSERT_EQ(want.size(), 1u + 400u + 1u + 100u);

    constexpr int kPoints = 56;
    std::map<std::string, int> phases;
    for (int i = 0; i < kPoints; ++i) {
        const fs::path data = tmp.path() / ("run" + std::to_string(i));
        // Every third point dies twice before the run that completes.
        const int kills = i % 3 == 2 ? 2 : 1;
        for (int k = 0; k < kills; ++k) {
            Child c(bin, assets, data);
            double at = (i + (k == 0 ? 0.5 : 0.25)) / kPoints;
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(at * whole.count())));
            c.Kill();
            ++phases[Phase(data / "resources")];
        }
        Child again(bin, assets, data);
        ASSERT_EQ(again.Wait(60s), 0) << "point " << i;
        const auto got = Tree(data / "resources");
        ASSERT_EQ(got.size(), want.size()) << "point " << i;
        ASSERT_TRUE(got == want) << "point " << i << ": the tree differs from a clean install";
        EXPECT_FALSE(fs::exists(data / "resources/temp")) << "point " << i;
        EXPECT_FALSE(fs::exists(data / "resources/unzip")) << "point " << i;
        fs::remove_all(data);
    }
    std::string seen;
    for (const auto& [phase, n] : phases) seen += phase + ": " + std::to_string(n) + "  ";
    std::printf("whole update %.0f ms; kills by what they left: %s\n", whole.count() / 1000.0, seen.c_str());
    EXPECT_GE(phases.size(), 3u) << "the kills did not spread over the update: " << seen;
}

}  // namespace
}  // namespace gs
