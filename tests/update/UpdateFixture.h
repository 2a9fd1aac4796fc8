/*
 * Gives the update tests a whole small installation and the tools to drive it. A test writes the
 * installed version with Package(), adds packs to the server with MakePack(), starts the game with
 * Boot() and ticks the world through RunUntil() or Settle(). It then looks at the error dialog,
 * the requested packs or the file tree. Much of the state is in process-wide singletons, so
 * SetUp() resets them for each test and TearDown() clears what could reach into the next.
 */
#pragma once
// A package on the android profile (so the boot runs the hot update), its
// writable directory, an update server on loopback serving www/ (patcher.txt
// and packs/), the example game's dialog templates, and a world booted from
// the built-in first scene. Packs are made with `gameshell make-update`'s
// code.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boot/Boot.h"
#include "boot/GameBehaviour.h"
#include "boot/GameManager.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "MakeUpdate.h"
#include "peers/HttpPeer.h"
#include "platform/PlatformManager.h"
#include "resources/ResourceManager.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"
#include "update/UpdateDlg.h"
#include "update/UpdateErrDlg.h"
#include "update/UpdateManager.h"

namespace gs {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The version file text of `code`.
inline std::string VersionXml(long long code, const std::string& text, const std::string& patcherUrl) {
    // The texts are put in unescaped, so `text` and `patcherUrl` must not contain characters that
    // mean something in XML, such as & or <.
    return "<root><patcherurl>" + patcherUrl + "</patcherurl><versioncode>" + std::to_string(code) +
           "</versioncode><versionstring>" + text + "</versionstring></root>";
}

// Every regular file below `dir` (relative path -> bytes), "game.log" left out.
inline std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A directory that does not exist gives an empty map and no exception, so a tree can be taken
    // before anything was installed.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string rel = e.path().lexically_relative(dir).generic_string();
        // Compared with the whole relative path, so only a game.log directly in `dir` is left out.
        // Its text differs between runs and would spoil a comparison of two trees.
        if (rel != "game.log") out[rel] = test::ReadFile(e.path());
    }
    return out;
}

class UpdateFixture : public ::testing::Test {
protected:
    // The sink goes in before the managers are reset, so what they print is caught as well. Each
    // message ends with a newline in `console`, which keeps neighbouring messages apart in a
    // search.
    void SetUp() override {
        World::ResetForTests(1.0 / 60.0);
        BuildSettings::ResetForTests();
        BuildSettings::Set("target.profile", "android");
        Application::ClearQuitRequest();
        Application::SetAssetsDir((tmp.path() / "assets").string());
        Application::SetPersistentDataDir((tmp.path() / "data").string());
        mOldSink = Console::SetSink([this](ConsoleChannel, std::string_view text) {
            console += text;
            console += '\n';
        });
        LogManager::ResetForTests();
        ResourceManager::ResetForTests();
        LuaManager::ResetForTests();
        GameManager::ResetForTests();
        PlatformManager::ResetForTests();
        UpdateManager::ResetForTests();
        // A static member, so it would otherwise carry its value over from the test before.
        GameBehaviour::mLastGCTime = 0.0f;
        RegisterAll();
        MainThreadQueue::Main().Drain();

        fs::create_directories(Assets() / "builtin/Prefabs");
        for (const char* name : {"UpdateDlg.json", "UpdateErrDlg.json"})
            fs::copy_file(test::SourceDir() / "examples/hello/builtin/Prefabs" / name,
                          Assets() / "builtin/Prefabs" / name);
        // The main script has empty entry functions, so once the update is over the game logic
        // starts and does nothing more. It is stored encrypted in an asset pack, and plain text in
        // its place would not match how it is written here.
        AssetPack::WriteFile((Assets() / "resources/encrypts/frameworks/luamain.txt").string(),
                             {{PackKind::Text, "luamain.txt", ScriptCipher::Encrypt("function GameInit() end\n"
                                                                                    "function GameExit() end\n")}});
        fs::create_directories(www.path() / "packs");
    }

    void TearDown() override {
        // The world goes first, so that no component ticks while the manager is reset. The drain
        // then runs callbacks still queued, while the fixture's members exist, and the sink that
        // captures this fixture is taken out last.
        World::ResetForTests();
        UpdateManager::ResetForTests();
        MainThreadQueue::Main().Drain();
        Console::SetSink(mOldSink);
    }

    fs::path Assets() const { return tmp.path() / "assets"; }
    fs::path Res() const { return tmp.path() / "data/resources"; }
    std::string PatcherUrl() const { return peer->Url("patcher.txt"); }

    void Package(long long code, const std::string& text) {
        test::WriteFile(Assets() / "resources/version.txt", VersionXml(code, text, PatcherUrl()));
    }
    void Writable(long long code, const std::string& text) {
        // Names under .invalid are reserved and never resolve, so an update that took its patch
        // list address from this file instead of the package's would fail visibly.
        test::WriteFile(Res() / "version.txt", VersionXml(code, text, "http://unused.invalid/patcher.txt"));
    }

    // A pack of `files` (and its version.txt), listed in www/patcher.txt.
    void MakePack(const std::string& name, const std::string& type, long long code,
                  const std::map<std::string, std::string>& files, const std::string& client = "all") {
        // Emptied first, so that a second pack of the same name does not carry files of the first.
        fs::path src = tmp.path() / ("src-" + name);
        fs::remove_all(src);
        // Written before `files`, so a test can replace it by passing its own version.txt.
        test::WriteFile(src / "version.txt", VersionXml(code, "1." + std::to_string(code), PatcherUrl()));
        for (const auto& [rel, bytes] : files) test::WriteFile(src / rel, bytes);
        MakeUpdateOptions o;
        o.dir = src.string();
        o.versionCode = code;
        o.versionString = "1." + std::to_string(code);
        o.type = type;
        o.client = client;
        o.out = (www.path() / "packs" / name).string();
        o.patcher = (www.path() / "patcher.txt").string();
        o.url = peer->Url("packs");
        // Read at each call, so a test that wants signed packs sets signKeyFile before it makes
        // them.
        o.signKey = signKeyFile;
        MakeUpdate(o);
    }

    // Call it after Package() and MakePack(), since the boot starts the update from what they
    // wrote.
    void Boot() { LoadFirstScene(""); }

    // Ticks the world until `done` holds; false after `limit`.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds limit = 20s) {
        // The condition is tested before the time, so one that already holds returns true without
        // a tick. The short sleep between ticks leaves the download threads and the server time to
        // work.
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            World::Main().Tick();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            World::Main().Tick();
            std::this_thread::sleep_for(1ms);
        }
    }

    // Looked up anew on each call, because the object does not exist before the boot. Until then
    // this gives null and Started() gives false.
    GameBehaviour* Root() const {
        GameObject* gm = World::Main().Find("GameManager");
        return gm ? gm->GetComponent<GameBehaviour>() : nullptr;
    }
    bool Started() const { return Root() && Root()->IsGameLogicStarted(); }

    template <class T>
    std::vector<T*> All() const {
        // Destroyed objects stay in the tree until the end of the frame, so both the component and
        // its object are checked. The pointers are good only until the next tick, which may remove
        // what they point to.
        std::vector<T*> out;
        for (const auto& root : World::Main().Roots())
            for (T* c : root->GetComponentsInChildren<T>(true))
                if (!c->IsDestroyed() && !c->gameObject()->IsDestroyed()) out.push_back(c);
        return out;
    }
    UpdateErrDlg* ErrDlg() const {
        auto v = All<UpdateErrDlg>();
        // The last one found is taken as the newest, which holds as long as later dialogs come
        // later in the world's list of roots.
        return v.empty() ? nullptr : v.back();
    }
    // Gives a marker text instead of failing when the dialog or its label is absent, so a
    // comparison in a test shows which of them was missing.
    std::string ErrText() const {
        UpdateErrDlg* d = ErrDlg();
        if (!d) return "<no dialog>";
        GameObject* go = d->info.Get();
        return go ? go->GetComponent<Text>()->text : "<no label>";
    }
    // Clicks a button of the newest error dialog.
    void Press(const std::string& button) {
        UpdateErrDlg* d = ErrDlg();
        ASSERT_NE(d, nullptr);
        Transform* t = d->transform()->Find("Panel/" + button);
        ASSERT_NE(t, nullptr);
        t->gameObject()->GetComponent<Button>()->Press();
        // The closed dialog is torn down at the end of the frame.
        World::Main().Tick();
    }
    bool ErrorShown() const { return ErrDlg() != nullptr; }
    // Waits for the update to end or for an error dialog.
    bool Settle() { return RunUntil([&] { return Started() || ErrorShown(); }); }

    // GET requests for packs, in order, by file name.
    std::vector<std::string> PackGets() const {
        std::vector<std::string> out;
        // rfind with position 0 tests for a prefix. "/packs/p5.zip" is listed as "p5.zip",
        // requests for patcher.txt are left out, and a pack asked for twice is listed twice.
        for (const auto& s : peer->Requests("GET"))
            if (s.path.rfind("/packs/", 0) == 0) out.push_back(fs::path(s.path).filename().string());
        return out;
    }

    test::TempDir tmp;
    test::TempDir www;
    // Declared after `www` because its initialiser needs that directory, and so destroyed before
    // it. PatcherUrl(), MakePack() and PackGets() dereference the pointer, so it must be set
    // whenever they are called.
    std::unique_ptr<peers::HttpPeer> peer = std::make_unique<peers::HttpPeer>(www.path());
    std::string signKeyFile;
    std::string console;
    Console::Sink mOldSink;
};

}  // namespace gs
