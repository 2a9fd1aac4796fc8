// Scene loads: objects kept across loads, the asynchronous load from an open
// pack, and loads that fail leaving the current scene as it was.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextRequest.h"
#include "engine/EngineTestUtil.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

using Lines = std::vector<std::string>;

// Starts requests from Awake, as a scene's loader script would.
class Requester : public Component {
public:
    static constexpr std::string_view kTypeName = "Requester";
    std::string_view TypeName() const override { return kTypeName; }
    void Awake() override {
        // In the asynchronous load this runs in the middle of a Tick, so 64 requests are added
        // while that frame is still being stepped. The file does not exist, but the requests still
        // reach their done state.
        for (int i = 0; i < 64; ++i) requests.push_back(TextRequest::Get("/nonexistent/file.txt"));
    }
    std::vector<std::shared_ptr<TextRequest>> requests;
};

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Requester>();
        AssetPack::WriteFile((dir.path() / "scenes.pack").string(),
                             {
                                 {PackKind::Scene, "Battle", R"({"name": "Battle", "objects": [
                                     {"name": "Arena", "components": [{"type": "Probe"}, {"type": "Requester"}],
                                      "children": [{"name": "Floor"}]}]})"},
                                 {PackKind::Scene, "Broken", R"({"objects": [{"components": [{"type": "Nope"}]}]})"},
                             });
        // Opening the pack makes both scenes loadable by name, and it must stay open for that:
        // after an Unload, even "Battle" fails to load.
        bundle = AssetBundle::LoadFromFile((dir.path() / "scenes.pack").string());
        ASSERT_TRUE(bundle);
        GameObject* keeper = W().CreateGameObject("Keeper");
        keeper->AddComponent<Probe>();
        W().CreateGameObject("KeptChild", keeper->transform());
        W().DontDestroyOnLoad(W().Find("KeptChild"));  // keeps its root
        W().CreateGameObject("Old")->AddComponent<Probe>();
        W().CreateGameObject("OldChild", W().Find("Old")->transform())->AddComponent<Probe>();
        // Drops the lines written while the world was set up, so each test reads only its own.
        TakeJournal();
    }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body but not TearDown, so the bundle may still
        // be null here.
        if (bundle) bundle->Unload(true);
        EngineTest::TearDown();
    }
    // Names come in the order of the world's roots, so the comparisons check order as well as
    // content.
    static Lines RootNames() {
        Lines out;
        for (const auto& r : W().Roots()) out.push_back(r->GetName());
        return out;
    }
    TempDir dir;
    std::shared_ptr<AssetBundle> bundle;
};

TEST_F(SceneManagerTest, UnloadKeepsOnlyKeptRoots) {
    EXPECT_TRUE(W().Find("Keeper")->keptAcrossLoads());
    EXPECT_FALSE(W().Find("Old")->keptAcrossLoads());
    W().UnloadSceneObjects();
    // The calls run within UnloadSceneObjects, with no Tick: parent before child, and OnDisable
    // before OnDestroy for each. Keeper's own Probe writes nothing.
    EXPECT_EQ(TakeJournal(), (Lines{"Old:OnDisable", "Old:OnDestroy", "OldChild:OnDisable", "OldChild:OnDestroy"}));
    EXPECT_EQ(RootNames(), Lines{"Keeper"});
    EXPECT_NE(W().Find("KeptChild"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadReplacesTheSceneInALaterFrame) {
    auto req = SceneManager::LoadSceneAsync("Battle");
    // The load spans two frames: after the first Tick the old scene still stands, and the second
    // replaces it.
    W().Tick();
    EXPECT_FALSE(req->IsDone());
    EXPECT_LT(req->Progress(), 1.0f);
    EXPECT_NE(W().Find("Old"), nullptr);
    // Clears the first frame's lines, so that the order checked below is that of the loading frame
    // alone.
    TakeJournal();

    W().Tick();
    ASSERT_TRUE(req->IsDone());
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->Progress(), 1.0f);
    // The kept root stays in front and the new scene's root follows it.
    EXPECT_EQ(RootNames(), (Lines{"Keeper", "Arena"}));
    EXPECT_NE(W().Find("Floor"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Battle");
    Lines j = TakeJournal();
    EXPECT_TRUE(InOrder(j, "OldChild:OnDestroy", "Arena:Awake")) << testing::PrintToString(j);
    // The new scene's objects take their first frame step in the loading frame.
    EXPECT_TRUE(InOrder(j, "Arena:Awake", "Arena:Start"));

    // Requests made while the scene was being built step from the next frame.
    auto* requester = W().Find("Arena")->GetComponent<Requester>();
    ASSERT_EQ(requester->requests.size(), 64u);
    EXPECT_FALSE(requester->requests[0]->IsDone());
    W().Tick();
    // Index 63 is the last of the 64, so one Tick must get to the end of the requests.
    EXPECT_TRUE(requester->requests[63]->IsDone());
}

TEST_F(SceneManagerTest, FailedLoadsLeaveTheCurrentScene) {
    // "Broken" is in the open pack but names an unknown component type; "Missing" is in no open
    // pack.
    for (const char* scene : {"Broken", "Missing"}) {
        ConsoleCapture console;
        auto req = SceneManager::LoadSceneAsync(scene);
        // A good load needs two Ticks; the third shows that a failed one does not report its error
        // again.
        Ticks(3);
        ASSERT_TRUE(req->IsDone()) << scene;
        EXPECT_NE(req->error().find(scene), std::string::npos) << req->error();
        // Counted before the direct LoadScene below, because a failure there writes an error of
        // its own.
        EXPECT_EQ(console.errors.size(), 1u) << scene;
        EXPECT_FALSE(SceneManager::LoadScene(scene));
        EXPECT_EQ(RootNames(), (Lines{"Keeper", "Old"})) << scene;
        EXPECT_EQ(CountPrefix(TakeJournal(), "Old:OnDestroy"), 0) << scene;
    }
    // With the pack closed, a scene that is itself sound can no longer be found. TearDown unloads
    // the pack a second time, which changes nothing.
    bundle->Unload(false);
    ConsoleCapture console;
    EXPECT_FALSE(SceneManager::LoadScene("Battle"));
    EXPECT_EQ(console.errors.size(), 1u);
    EXPECT_EQ(RootNames(), (Lines{"Keeper", "Old"}));
}

}  // namespace
}  // namespace gs::test
