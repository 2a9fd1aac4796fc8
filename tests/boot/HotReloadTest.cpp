// Saved scripts in a running game run from a source tree: a required module
// and a component's module take the new code and keep their state, the main
// script's functions are taken again, OnHotReload hears of it once, and new
// code that fails leaves the old code running with one error line.
#include "BootFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/SourceTree.h"
#include "scripting/LuaBehaviour.h"
#include "shell/Common.h"

namespace {

constexpr const char* kMain = R"(
local greeting = require "game.greeting"
ticks, reloads = 0, 0
function GameInit() end
function GameExit() end
function LuaMainTick(ms) ticks = ticks + 1; said = greeting.Say() end
function OnHotReload(modules) reloads = reloads + 1; reloaded = table.concat(modules, ",") end
)";

// State in the module table; the new code reaches it through its upvalue.
constexpr const char* kGreeting = R"(
local M = {count = 0}
function M.Say() M.count = M.count + 1; return "old " .. M.count end
return M
)";

constexpr const char* kCounter = R"(
local C = {}
function C:Awake() self.frames = 0; awakes = (awakes or 0) + 1 end
function C:Update(ms) self.frames = self.frames + 1; counter = "old " .. self.frames end
return C
)";

class HotReloadTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        gs::BuildSettings::Set("target.profile", "editor");
        gs::AssetBundle::SetLooseFilesAllowed(true);
        gs::SourceTree::Mount(gs::Common::GetAssetsInnerPath(true, false), (mTmp.path() / "assets").string());
        Script("frameworks/luamain.lua", kMain);
        Script("game/greeting.lua", kGreeting);
        Script("ui/counter.lua", kCounter);
    }
    void TearDown() override {
        BootFixture::TearDown();
        gs::SourceTree::Mount("", "");
        gs::AssetBundle::SetLooseFilesAllowed(false);
    }
    void Script(const std::string& rel, const std::string& source) {
        gs::test::WriteFile(mTmp.path() / "assets/scripts" / rel, source);
    }
    std::string Str(const char* name) {
        lua_State* L = gs::LuaManager::GetInstance().Env();
        lua_getglobal(L, name);
        std::string v = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return v;
    }
    // A running game with one Counter component.
    void Run() {
        Boot();
        Frames(1);
        gs::SceneDocument::InstantiateTemplate(nlohmann::json::parse(R"({"name": "Counter",
            "components": [{"type": "LuaBehaviour", "fields": {"mLuaScript": "ui/counter.txt"}}]})"));
        Frames(3);
        ASSERT_EQ(Str("said"), "old 4");
        ASSERT_EQ(Str("counter"), "old 3");
        mConsole.clear();
    }
};

TEST_F(HotReloadTest, ModulesAndComponentsTakeTheNewCodeAndKeepTheirState) {
    Run();
    Script("game/greeting.lua", R"(
local M = {count = 100, added = "new field"}
function M.Say() M.count = M.count + 1; return "new " .. M.count .. " " .. M.added end
return M
)");
    Script("ui/counter.lua", R"(
local C = {}
function C:Awake() self.frames = 0; awakes = (awakes or 0) + 1 end
function C:Update(ms) self.frames = self.frames + 1; counter = "new " .. self.frames end
return C
)");
    gs::ReloadScripts({"game/greeting.txt", "ui/counter.txt", "ui/counter.txt"});
    Frames(1);
    EXPECT_EQ(Str("said"), "new 5 new field");  // the module's count went on from 4
    EXPECT_EQ(Str("counter"), "new 4");         // the component's own table kept its frames
    EXPECT_EQ(Global("awakes"), 1);
    EXPECT_EQ(Global("reloads"), 1);
    EXPECT_EQ(Str("reloaded"), "game.greeting,ui.counter");
    EXPECT_EQ(Count("[ERROR]"), 0) << mConsole;
}

TEST_F(HotReloadTest, TheMainScriptsFunctionsAreTakenAgain) {
    Run();
    Script("frameworks/luamain.lua", std::string(kMain) + "function LuaMainTick(ms) ticks = ticks + 10 end\n");
    gs::ReloadScripts({"frameworks/luamain.txt"});
    const double before = Global("ticks");  // the main chunk ran again: ticks starts afresh
    Frames(2);
    EXPECT_EQ(Global("ticks"), before + 20);
    EXPECT_EQ(Str("reloaded"), "frameworks.luamain");
}

TEST_F(HotReloadTest, NewCodeThatFailsLeavesTheOldCodeWithOneErrorLine) {
    Run();
    const struct {
        const char* why;
        const char* greeting;
        const char* counter;
    } cases[] = {
        {"does not compile", "local M = {", "return {"},
        {"raises", "error('greeting exploded')", "error('counter exploded')"},
        {"returns no table", "return 42", "return 42"},
    };
    for (const auto& c : cases) {
        mConsole.clear();
        Script("game/greeting.lua", c.greeting);
        Script("ui/counter.lua", c.counter);
        gs::ReloadScripts({"game/greeting.txt", "ui/counter.txt"});
        Frames(1);
        EXPECT_EQ(Str("said").substr(0, 4), "old ") << c.why;
        EXPECT_EQ(Str("counter").substr(0, 4), "old ") << c.why;
        EXPECT_EQ(Count("[ERROR]:[LuaManager]: reload of "), 2) << c.why << "\n" << mConsole;
        EXPECT_EQ(Count("\n"), 2) << "one line each, nothing else: " << mConsole;
        EXPECT_EQ(Global("reloads"), 0) << c.why;
    }
}

}  // namespace
