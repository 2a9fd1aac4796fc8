#include <fstream>
#include <sstream>

#include "BootFixture.h"
#include "scripting/lua/LuaCall.h"

namespace {

class ScriptSurfaceTest : public BootFixture {};

TEST_F(ScriptSurfaceTest, BootSurfaceScript) {
    MainScript("function GameInit() end function GameExit() end");
    gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/data/hello").string(),
                             {{gs::PackKind::Text, "hello.txt", "hello world"}});
    gs::test::WriteFile(mTmp.path() / "assets/resources/version.txt", "42");
    Boot();
    Frames(1);

    std::ifstream in(gs::test::SourceDir() / "tests/lua/scripts/boot_surface.lua");
    std::stringstream src;
    src << in.rdbuf();
    lua_State* L = gs::LuaManager::GetInstance().Env();
    auto results = gs::lua::RunChunk(L, src.str(), "boot_surface.lua");
    ASSERT_TRUE(results) << mConsole;
    EXPECT_EQ(Count("surface: debug line"), 1);
    EXPECT_EQ(Count("surface: silenced"), 0);
    EXPECT_FLOAT_EQ(Root()->mGCInterval, 0.5f);

    Frames(3);
    auto seen = gs::lua::CallReturn<std::string>(L, gs::lua::LuaRef::Global(L, "surfaceLoaded"));
    EXPECT_EQ(seen.value_or(""), "42");
}

}  // namespace
