// Materials, renderers, cameras' rays, physics, images, input fields and
// the rig stand-in from a script.
#include "EngineScriptFixture.h"

#include "engine/core/QualitySettings.h"
#include "engine/render/SortingLayer.h"

namespace {

class RenderScriptTest : public EngineScriptFixture {
protected:
    void SetUp() override {
        EngineScriptFixture::SetUp();
        gs::SortingLayer::SetLayers({"Default", "Front"});
    }
    void TearDown() override {
        gs::SortingLayer::SetLayers({});
        gs::QualitySettings::SetVSyncCount(1);
        EngineScriptFixture::TearDown();
    }
};

TEST_F(RenderScriptTest, TheRenderModelFromAScript) {
    ASSERT_TRUE(RunScript("engine_render.lua")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
    EXPECT_EQ(gs::QualitySettings::vSyncCount(), 0);
}

}  // namespace
