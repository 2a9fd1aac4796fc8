// Coroutine: a script's function as a per-frame routine of the engine.
#include "EngineScriptFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPack.h"

namespace {

class CoroutineScriptTest : public EngineScriptFixture {
protected:
    int ErrorsWith(const std::string& part) const {
        int n = 0;
        for (const auto& e : mErrors) n += e.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(CoroutineScriptTest, ScriptsRunAsRoutines) {
    std::string pack = (mTmp.path() / "texts").string();
    gs::AssetPack::WriteFile(pack, {{gs::PackKind::Text, "hello.txt", "hello"}});
    auto bundle = gs::AssetBundle::LoadFromFile(pack);
    ASSERT_TRUE(bundle);
    gs::lua::Push(L(), bundle);
    lua_setglobal(L(), "bundle");
    Frames(1);

    ASSERT_TRUE(RunScript("engine_coroutine.lua")) << FirstError();
    Frames(1);
    EXPECT_TRUE(CallGlobal("afterOneFrame")) << FirstError();
    Frames(1);
    EXPECT_TRUE(CallGlobal("afterTwoFrames")) << FirstError();
    Frames(1);
    EXPECT_TRUE(CallGlobal("afterThreeFrames")) << FirstError();
    Frames(30);

    // One step at once, then one per frame; half a second is 30 frames at 60
    // per second; a request resumes its waiter the frame after it completed.
    EXPECT_EQ(Global<std::vector<std::string>>("steps"),
              (std::vector<std::string>{"a0@0", "n0@0", "a1@1", "n1@1", "a2@2", "c1@2", "g1@2", "n2@2", "b1@30"}));

    // Errors: one report each, with the coroutine's traceback.
    EXPECT_EQ(mErrors.size(), 3u);
    EXPECT_EQ(ErrorsWith(": boom in a coroutine\nstack traceback:\n\t[C]: in function 'error'\n\tengine_coroutine.lua:"), 1);
    EXPECT_EQ(ErrorsWith("System.Exception: early failure"), 1);
    EXPECT_EQ(ErrorsWith("Coroutine: cannot wait for a table (nil, a number of seconds, a request or a Coroutine "
                         "expected)"),
              1);
    bundle->Unload(true);
}

// A coroutine still waiting when the world goes away is dropped with it, and
// one whose state is gone never runs again.
TEST_F(CoroutineScriptTest, OutlivedWaitsEndQuietly) {
    ASSERT_TRUE(Run("co = Coroutine.Start(function() coroutine.yield(100) end)"));
    auto co = gs::lua::LuaRef::Global(L(), "co");
    gs::World::ResetForTests();
    ASSERT_TRUE(Run("running = co.running"));
    EXPECT_FALSE(Global<bool>("running"));

    ASSERT_TRUE(Run("Coroutine.Start(function() while true do coroutine.yield() end end)"));
    mL.reset();
    Frames(2);
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
