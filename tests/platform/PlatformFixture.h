/*
 * Builds the surroundings the platform tests share, with every outside end replaced by something a
 * test can read. Calls into the native part land in a shared record, calls into Lua land in the
 * global list calls, and log output lands in mConsole. Tests drive PlatformManager, pump the
 * main-thread queue while network replies come in, and then compare those records. Settings have
 * to be in place before Fresh() wherever the manager reads them at creation.
 */
#pragma once
// A fresh world, log, Lua environment and PlatformManager delivering to the
// Lua tables, the console captured, a scripted native part and a device whose first interface has the
// address 0A0B0C0D0E0F. Settings a test changes before Fresh() reach the new
// PlatformManager.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "platform/LuaPlatformPort.h"
#include "platform/NativeBridge.h"
#include "platform/NetworkInterfaces.h"
#include "platform/PlatformBehaviour.h"
#include "platform/PlatformManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

namespace gs::test {

// Records the activity calls and answers them from a table.
struct FakeNativeState {
    struct Call {
        std::string method;
        std::vector<NativeArg> args;
    };
    std::vector<Call> calls;
    // The transparent comparator lets CallActivity look up a string_view without building a
    // string. Tests may change the answers at any time, as they are read on each call.
    std::map<std::string, std::string, std::less<>> results{{"androidGetClientVersion", "1.0"},
                                                            {"androidGetSystemVersion", "9"}};
    int CountOf(std::string_view method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }
};

// The bridge is handed over to NativeBridge::Install, so its state is shared: the fixture keeps
// its own pointer and can still read the calls and set the answers.
class FakeNative : public NativeBridge {
public:
    explicit FakeNative(std::shared_ptr<FakeNativeState> s) : mState(std::move(s)) {}
    std::string CallActivity(std::string_view method, const std::vector<NativeArg>& args) override {
        // Recorded before the lookup, so a method without an answer is seen too; it returns empty
        // text.
        mState->calls.push_back({std::string(method), args});
        auto it = mState->results.find(method);
        return it == mState->results.end() ? std::string() : it->second;
    }

private:
    std::shared_ptr<FakeNativeState> mState;
};

class PlatformFixture : public ::testing::Test {
protected:
    // The order matters: the stores are reset before anything is put into them, the Lua state is
    // taken after its manager is reset, and the script port, native part and lister are installed
    // before Fresh() creates the manager that uses them.
    void SetUp() override {
        World::ResetForTests(1.0 / 60.0);
        BuildSettings::ResetForTests();
        BuildSettings::Set("platform.appid.ANDROID_BRANCH", "1");
        Application::ClearQuitRequest();
        Application::SetPersistentDataDir((mTmp.path() / "data").string());
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture goes away.
        mOldSink = Console::SetSink([this](ConsoleChannel, std::string_view text) { mConsole += text; });
        LogManager::ResetForTests();
        LuaManager::ResetForTests();
        L = LuaManager::GetInstance().Env();
        NativeBridge::Install(std::make_unique<FakeNative>(native));
        NetworkInterfaces::SetListerForTests([] {
            return std::vector<NetworkInterfaces::HardwareAddress>{{}, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}};
        });
        PlatformManager::SetScriptPort(std::make_unique<LuaPlatformPort>());
        Fresh();
    }
    // The manager goes first, while its port, bridge and lister are still installed. The console
    // sink is restored late, so output from the earlier steps is still captured.
    void TearDown() override {
        PlatformManager::ResetForTests();
        PlatformManager::SetScriptPort(nullptr);
        NativeBridge::Install(nullptr);
        NetworkInterfaces::SetListerForTests(nullptr);
        World::ResetForTests();
        Console::SetSink(mOldSink);
        BuildSettings::ResetForTests();
    }

    // A new PlatformManager made from the current settings.
    PlatformManager& Fresh() {
        // Do not keep a reference from PM() across this call; the manager it names is replaced.
        PlatformManager::ResetForTests();
        return PlatformManager::GetInstance();
    }
    PlatformManager& PM() { return PlatformManager::GetInstance(); }

    // Points the platform's hosts at host ("127.0.0.1:port").
    void UsePlatformAt(const std::string& host) {
        BuildSettings::Set("platform.passport.host", host);
        auto colon = host.rfind(':');
        BuildSettings::Set("cs.host", host.substr(0, colon));
        BuildSettings::Set("cs.port", host.substr(colon + 1));
        Fresh();
    }

    // False when the chunk does not run to its end, so a failed assert inside the Lua code fails
    // the test.
    bool Run(const std::string& code) { return lua::RunChunk(L, code, "=test").has_value(); }
    // The script's global list `calls`, or the text of the global `name`.
    std::vector<std::string> Calls() {
        // A missing global, or one that is no list of strings, reads as an empty list.
        return lua::LuaRef::Global(L, "calls").As<std::vector<std::string>>().value_or(std::vector<std::string>{});
    }
    // Defines the three script tables the platform calls, each function
    // appending "<name> <args...>" to the global list `calls`.
    void RecordingTables() {
        // select('#', ...) counts nil arguments as well, so a call with nil is recorded as "Init
        // nil" and not as "Init". Tables are only noted as 'table'; their contents are reached
        // through last, which holds the latest call.
        ASSERT_TRUE(Run(R"(
            calls = {}
            local function rec(name)
              return function(self, ...)
                local parts = { name }
                for i = 1, select('#', ...) do
                  local v = (select(i, ...))
                  parts[#parts + 1] = type(v) == 'table' and 'table' or tostring(v)
                end
                calls[#calls + 1] = table.concat(parts, ' ')
                last = { self = self, args = { ... } }
              end
            end
            LoginManager = {}
            for _, f in ipairs { 'OnLoginResult', 'SetServerAddress', 'OnNeedDownLoad', 'OnAccountBindSuccess',
                                 'UpdateLoadingDlg' } do LoginManager[f] = rec(f) end
            ShopManager = { Init = rec('Init') }
            GmManager = {}
            for _, f in ipairs { 'OnGetQuestions', 'ShowQuestionContent', 'OnHandlerSendOver' } do
              GmManager[f] = rec(f) end
            LuaProtocolManager = { OnDisconnet = rec('OnDisconnet') }
        )"));
    }

    // Runs main-thread work until pred holds (at most five seconds).
    bool PumpUntil(const std::function<bool()>& pred) {
        // The predicate is tested before any draining, so one that already holds returns at once.
        // Only the main-thread queue is run here; the world does not tick.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs main-thread work for a while (to show that nothing more comes).
    void PumpFor(std::chrono::milliseconds d) {
        const auto end = std::chrono::steady_clock::now() + d;
        while (std::chrono::steady_clock::now() < end) {
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Searches everything captured since SetUp, so tests that repeat a step compare with an
    // earlier count.
    int Count(const std::string& needle) const {
        int n = 0;
        for (auto at = mConsole.find(needle); at != std::string::npos; at = mConsole.find(needle, at + 1)) ++n;
        return n;
    }
    // The closing newline makes the match cover the end of the message, so a longer message with
    // the same beginning is not counted.
    static std::string Debug(const std::string& m) { return "[DEBUG]:" + m + "\n"; }
    static std::string Error(const std::string& m) { return "[ERROR]:" + m + "\n"; }

    TempDir mTmp;
    std::string mConsole;
    Console::Sink mOldSink;
    lua_State* L = nullptr;
    std::shared_ptr<FakeNativeState> native = std::make_shared<FakeNativeState>();
};

}  // namespace gs::test
