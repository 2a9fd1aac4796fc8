// Vector2/3/4, Quaternion, Color, Bounds, Rect and ColorUtility from a script.
#include "EngineScriptFixture.h"

namespace {

class ValuesScriptTest : public EngineScriptFixture {};

TEST_F(ValuesScriptTest, ValueTypesAndColourParsing) {
    EXPECT_TRUE(RunScript("engine_values.lua")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

// A glm vector handed to Lua is a Vector3 value that Lua owns: changing the
// copy changes nothing on the C++ side.
TEST_F(ValuesScriptTest, GlmValuesCrossTheStackAsOwnedCopies) {
    glm::vec3 v{1.0f, 2.0f, 3.0f};
    gs::lua::Push(L(), v);
    lua_setglobal(L(), "v");
    ASSERT_TRUE(Run("kind = tostring(v) v.x = 10 w = v * 2"));
    EXPECT_EQ(Global<std::string>("kind"), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(v.x, 1.0f);
    auto w = gs::lua::LuaRef::Global(L(), "w").As<glm::vec3>();
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, glm::vec3(20.0f, 4.0f, 6.0f));
}

}  // namespace
