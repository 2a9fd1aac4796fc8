// The System helpers from a script.
#include "EngineScriptFixture.h"

namespace {

class SystemScriptTest : public EngineScriptFixture {};

TEST_F(SystemScriptTest, LanguageLibraryHelpers) {
    EXPECT_TRUE(RunScript("engine_system.lua")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

// A hashtable is collected like any table; typed containers free their
// values with their userdata.
TEST_F(SystemScriptTest, ContainersAreCollected) {
    ASSERT_TRUE(Run("local h = System.Collections.Hashtable() h[1] = h "
                    "local l = System.Collections.Generic.List_int({1, 2, 3}) "
                    "weak = setmetatable({h, l}, {__mode = 'v'})"));
    lua_gc(L(), LUA_GCCOLLECT);
    lua_gc(L(), LUA_GCCOLLECT);
    ASSERT_TRUE(Run("left = #weak"));
    EXPECT_EQ(Global<int>("left"), 0);
}

}  // namespace
