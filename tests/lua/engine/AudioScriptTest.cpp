// The audio module's script surface.
#include "EngineScriptFixture.h"

#include "engine/audio/AudioClip.h"

namespace {

class AudioScriptTest : public EngineScriptFixture {
protected:
    // Scripts hold engine objects weakly: the clip lives here.
    std::shared_ptr<gs::AudioClip> clip = std::make_shared<gs::AudioClip>("tone", 500, 1, 1000);
};

TEST_F(AudioScriptTest, SourcesAddedAndPlayedFromAScript) {
    gs::lua::Push(L(), std::shared_ptr<gs::Object>(clip));
    lua_setglobal(L(), "toneClip");
    ASSERT_TRUE(RunScript("engine_audio.lua")) << FirstError();
    Frames(20);
    EXPECT_TRUE(CallGlobal("afterFrames")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
