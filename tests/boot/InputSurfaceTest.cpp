// The first scene's recogniser and the input surface as a booted game's
// scripts reach them.
#include <fstream>
#include <sstream>

#include "BootFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/StandaloneInputModule.h"
#include "input/GameEventBehaviour.h"
#include "scripting/lua/LuaCall.h"

namespace {

class InputSurfaceTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // Input state is process-wide, so events left by an earlier test must not reach this one.
        // TearDown clears it again before the world goes.
        gs::Input::ResetForTests();
        MainScript("function GameInit() end function GameExit() end");
    }
    void TearDown() override {
        gs::Input::ResetForTests();
        BootFixture::TearDown();
    }
};

TEST_F(InputSurfaceTest, InputSurfaceScript) {
    Boot();
    // Both events are queued before the single frame, so the script that follows sees the touch
    // and the key in the same frame.
    gs::Input::Queue(gs::InputEvent::TouchDown(0, {100, 200}));
    gs::Input::Queue(gs::InputEvent::KeyDown(gs::KeyCode::Escape));
    Frames(1);

    std::ifstream in(gs::test::SourceDir() / "tests/lua/scripts/input_surface.lua");
    std::stringstream src;
    src << in.rdbuf();
    auto results = gs::lua::RunChunk(gs::LuaManager::GetInstance().Env(), src.str(), "input_surface.lua");
    // An error raised in the script leaves no result; the captured console is printed to show why.
    ASSERT_TRUE(results) << mConsole;
}

TEST_F(InputSurfaceTest, AGamesOwnFirstSceneGetsTheRecogniserAndTheInputModuleOnItsEventSystem) {
    // The scene names neither the recogniser nor the input module, so finding them later means
    // that loading added them.
    gs::test::WriteFile(mTmp.path() / "first-scene.json", R"({"name": "Mine", "objects": [
        {"name": "GameManager", "components": [{"type": "GameBehaviour"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
    gs::LoadFirstScene((mTmp.path() / "first-scene.json").string());
    auto* es = gs::World::Main().Find("EventSystem");
    ASSERT_NE(es, nullptr);
    // Exactly one of each is expected on the event system and its children: a missing one and a
    // duplicate both fail.
    EXPECT_EQ(es->GetComponentsInChildren<gs::GameEventBehaviour>().size(), 1u);
    EXPECT_EQ(es->GetComponentsInChildren<gs::StandaloneInputModule>().size(), 1u);
}

}  // namespace
