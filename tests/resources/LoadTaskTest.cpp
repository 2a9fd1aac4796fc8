/*
 * Exercises the loads that are spread over frames: single objects, instances and scenes, with
 * their callbacks, use counts and busy state. A load is asked of the ResourceManager but advances
 * only while a ResourceBehaviour lives in the world and the world is ticked, so a test asks, runs
 * some frames and then looks at the results. An object that is already recorded is the exception
 * and calls back inside the request. Destroying the runner stops what is under way, which the
 * later tests use to check that uses are given back.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "ResourceFixture.h"
#include "resources/ResourceBehaviour.h"

namespace {

// Adds a runner to the resource fixture. mRoot and mRunner are raw pointers into the world, so a
// test that destroys the runner must not use mRunner again before setting it anew.
class LoadTaskTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        mRoot = gs::World::Main().CreateGameObject("GameManager");
        mRunner = mRoot->AddComponent<gs::ResourceBehaviour>();
        // The scene tests replace the current scene. Without this the root and its runner would go
        // with the old objects and the load would lose what drives it.
        gs::World::Main().DontDestroyOnLoad(mRoot);
    }
    // The counts passed here are generous upper bounds in most tests, not the exact number of
    // frames a load takes.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::Main().Tick();
    }
    gs::GameObject* mRoot = nullptr;
    gs::ResourceBehaviour* mRunner = nullptr;
};

TEST_F(LoadTaskTest, ARecordedObjectCallsBackAtOnceWhileStillBusy) {
    Text(Inner("p"), "o");
    // Leaves the object recorded with one use, which lets the next load answer without waiting.
    auto loaded = RM().LoadAssetSyncAtPath("p", std::string("o"));
    bool busyInCallback = false;
    std::shared_ptr<gs::Object> got;
    // The upper-case path finds the same record, since paths are lower-cased. The callback reads
    // IsBusy from inside the call, when the load has its object but has not ended yet.
    RM().LoadAsset("P", std::string("o"), [&](std::shared_ptr<gs::Object> obj) {
        got = obj;
        busyInCallback = RM().IsBusy();
    });
    EXPECT_EQ(got, loaded);  // before LoadAsset returned
    EXPECT_TRUE(busyInCallback);
    EXPECT_TRUE(RM().IsBusy());
    // The load is finished by a frame, not by its callback, so the busy state clears only here.
    Frames(1);
    EXPECT_FALSE(RM().IsBusy());
    // One use from the synchronous load and one from LoadAsset.
    EXPECT_EQ(Count("p"), 2);
}

TEST_F(LoadTaskTest, TwoLoadsOfANewPackOpenItOnce) {
    Text(Inner("ui/main"), "Main");
    std::vector<std::shared_ptr<gs::Object>> got;
    auto cb = [&](std::shared_ptr<gs::Object> obj) { got.push_back(obj); };
    RM().LoadAsset("ui/main", std::string("Main"), cb);
    RM().LoadAsset("ui/main", std::string("Main"), cb);
    // The pack is new, so neither request may answer at once. The second joins the record of the
    // first, and both must later receive the same object.
    EXPECT_TRUE(got.empty());
    Frames(6);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(RM().GameAssets().size(), 1u);
    // Sharing the record does not share the use: each load holds its own, and each needs its own
    // release.
    EXPECT_EQ(Count("ui/main"), 2);
    EXPECT_FALSE(RM().IsBusy());
}

TEST_F(LoadTaskTest, DependenciesOpenFirstAndANamelessLoadNeverCallsBack) {
    Manifest(Inner("resources"), {{"a", {"b"}}, {"b", {}}});
    // The manager reads the manifest when it starts, so it is reset after the manifest is written.
    // Otherwise the dependency of a on b would be unknown.
    gs::ResourceManager::ResetForTests();
    Text(Inner("a"), "A");
    Text(Inner("b"), "B");
    int calls = 0;
    // With no object name there is nothing to hand over. The packs are opened and stay recorded,
    // but the callback is not run even on success.
    RM().LoadAsset("a", std::nullopt, [&](std::shared_ptr<gs::Object>) { ++calls; });
    Frames(8);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RM().GetGameAsset("a"));
    EXPECT_TRUE(RM().GetGameAsset("a")->mAssetBundle);
    EXPECT_TRUE(RM().GetGameAsset("b")->mAssetBundle);
    EXPECT_FALSE(RM().IsBusy());
}

TEST_F(LoadTaskTest, MissingPacksAndObjectsCallBackWithNothing) {
    Pack(Inner("icons/hero.png"), {{gs::PackKind::Texture, "hero", "png"}});
    std::vector<bool> got;
    auto cb = [&](std::shared_ptr<gs::Object> obj) { got.push_back(obj != nullptr); };
    RM().LoadAsset("nowhere", std::string("x"), cb);
    // The second and third loads share a pack but differ in the object, so a failure to find one
    // name must not spoil the other load.
    RM().LoadAsset("icons/hero.png", std::string("villain"), cb);
    RM().LoadAsset("icons/hero.png", std::string("hero"), cb);
    Frames(8);
    ASSERT_EQ(got.size(), 3u);
    // Just the number of successes is checked, not the order in which the three loads answer.
    EXPECT_EQ(std::count(got.begin(), got.end(), true), 1);
    EXPECT_EQ(Lines("missing resource {asset_path : nowhere, asset_name : x}"), 1);
    // A missing object is logged here, whereas the synchronous load returns nothing for it without
    // a line.
    EXPECT_EQ(Lines("missing resource {asset_path : icons/hero.png, asset_name : villain}"), 1);
}

TEST_F(LoadTaskTest, CreateGameObjectLeavesTheInstanceHoldingThePack) {
    Pack(Inner("ui/dlg"), {{gs::PackKind::Template, "Dlg", R"({"name": "Dlg"})"}});
    gs::GameObject* instance = nullptr;
    RM().CreateGameObject("ui/dlg", std::string("Dlg"), [&](gs::GameObject* go) { instance = go; });
    Frames(5);
    ASSERT_NE(instance, nullptr);
    // The use taken by the load itself is gone once the instance exists. Only the instance's use
    // is left, so destroying it brings the count from 1 to 0 and drops the record.
    EXPECT_EQ(Count("ui/dlg"), 1);
    RM().DestroyGameObject(instance);
    EXPECT_TRUE(RM().GameAssets().empty());
}

TEST_F(LoadTaskTest, TheDisconnectHandleRunsOnceAfterTheLastLoad) {
    Text(Inner("a"), "A");
    Text(Inner("b"), "B");
    int calls = 0;
    bool busyWhenCalled = true;
    RM().RegistLuaDisconnectHandle([&] {
        ++calls;
        busyWhenCalled = RM().IsBusy();
    });
    RM().LoadAsset("a", std::string("A"), nullptr);
    Frames(1);
    // Asked for a frame after the first load. The handle must still run once for the two, and must
    // find the manager idle when it does.
    RM().LoadAsset("b", std::string("B"), nullptr);
    Frames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(busyWhenCalled);
    RM().LoadAsset("a", std::string("A"), nullptr);
    Frames(4);
    EXPECT_EQ(calls, 1);  // one-shot
}

// The load is asked for under two spellings of one path. The second request comes while the first
// is under way, so it is dropped together with its callback.
TEST_F(LoadTaskTest, SceneLoadsReportProgressAndIgnoreASecondStart) {
    Pack(Inner("scenes/level"), {{gs::PackKind::Scene, "Level", R"({"name": "Level", "objects": [{"name": "Hero"}]})"}});
    gs::World::Main().CreateGameObject("OldStuff");
    std::vector<std::pair<bool, float>> reports;
    int secondCalls = 0;
    RM().LoadScene("Scenes/Level", "Level", [&](bool done, float p) { reports.push_back({done, p}); });
    RM().LoadScene("scenes/level", "Level", [&](bool, float) { ++secondCalls; });
    EXPECT_TRUE(RM().IsBusy());
    Frames(8);
    EXPECT_EQ(secondCalls, 0);
    ASSERT_GE(reports.size(), 2u);
    // Every report but the last must be unfinished and below 1. Writing i + 1 < size rather than i
    // < size - 1 keeps the unsigned arithmetic from wrapping if there were no reports.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_FALSE(reports[i].first);
        EXPECT_LT(reports[i].second, 1.0f);
    }
    // Full progress and the done flag arrive together, in one last report.
    EXPECT_EQ(reports.back(), std::make_pair(true, 1.0f));
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](auto r) { return r.first; }), 1);
    EXPECT_NE(gs::World::Main().Find("Hero"), nullptr);
    EXPECT_EQ(gs::World::Main().Find("OldStuff"), nullptr);
    EXPECT_NE(gs::World::Main().Find("GameManager"), nullptr);  // kept across the load
    EXPECT_FALSE(RM().IsBusy());
}

// A scene load that cannot finish ends without its last callback, and IsBusy
// turns false: a missing pack, a refused document (which the log says once,
// the current scene staying), or its runner destroyed mid-load (the engine's
// load, once asked for, still completes).
TEST_F(LoadTaskTest, SceneLoadsThatCannotFinishEndSilently) {
    struct Case {
        const char* what;
        const char* document;  // nullptr: no pack
        bool stopRunner;
        int errorLines;
        const char* builtAfter;
    };
    // The missing pack has to come first: the later cases write scenes/level into the same temp
    // directory, and it stays there for the rest of the loop.
    const Case cases[] = {
        {"missing pack", nullptr, false, 0, nullptr},
        {"refused document", R"({"name": "Level", "objects": [{"name": "Hero", "components": [{"type": "Nope"}]}]})",
         false, 1, "OldStuff"},
        {"runner destroyed", R"({"name": "Level", "objects": [{"name": "Hero"}]})", true, 0, "Hero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gs::LogManager::ResetForTests();
        gs::LogManager::GetInstance();  // a fresh log
        gs::World::Main().CreateGameObject("OldStuff");
        if (c.document) Pack(Inner("scenes/level"), {{gs::PackKind::Scene, "Level", c.document}});
        int finished = 0;
        // Adds 1 for the final report and 0 for a progress report, so progress may be reported
        // without counting as finished.
        RM().LoadScene("scenes/level", "Level", [&](bool done, float) { finished += done; });
        Frames(2);
        // Two frames in, the load has started but is not done. Taking the runner away now must
        // silence the callback, yet Hero is still expected because the engine completes the scene.
        if (c.stopRunner) gs::World::Main().DestroyImmediate(mRunner);
        Frames(6);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(RM().IsBusy());
        std::string log = gs::test::ReadFile(mTmp.path() / "data/resources/game.log");
        EXPECT_EQ(gs::test::CountOf(log, "[ERROR]:"), c.errorLines) << log;
        if (c.builtAfter) {
            EXPECT_NE(gs::World::Main().Find(c.builtAfter), nullptr);
        }
        // Gives mRunner a live target again and the world a runner, without which a following case
        // would load nothing.
        if (c.stopRunner) mRunner = mRoot->AddComponent<gs::ResourceBehaviour>();
    }
}

TEST_F(LoadTaskTest, StoppedLoadsGiveTheirUsesBack) {
    Manifest(Inner("resources"), {{"a", {"b"}}, {"b", {}}});
    gs::ResourceManager::ResetForTests();
    Text(Inner("a"), "A");
    Text(Inner("b"), "B");
    Text(Inner("c"), "C");
    RM().LoadAssetSyncAtPath("c", std::string("C"));  // held by someone else
    int calls = 0;
    // Takes uses on a and, through the manifest, on b. No frame follows, so this load is still
    // open when its runner goes.
    RM().LoadAsset("a", std::string("A"), [&](std::shared_ptr<gs::Object>) { ++calls; });
    RM().LoadAsset("c", std::string("C"), [&](std::shared_ptr<gs::Object>) { ++calls; });
    EXPECT_EQ(calls, 1);  // c was recorded: called at once
    gs::World::Main().DestroyImmediate(mRunner);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(RM().IsBusy());
    // The stopped load held the only uses of a and b, so both records vanish.
    EXPECT_EQ(RM().GetGameAsset("a"), nullptr);
    EXPECT_EQ(RM().GetGameAsset("b"), nullptr);
    EXPECT_EQ(Count("c"), 2);  // the finished load's use is the caller's
}

TEST_F(LoadTaskTest, WithoutARunnerNothingRunsAndItIsSaidOnce) {
    // Removes the runner before anything is asked for, so requests are turned away instead of
    // being stopped midway.
    gs::World::Main().DestroyImmediate(mRunner);
    Text(Inner("p"), "o");
    int calls = 0;
    RM().LoadAsset("p", std::string("o"), [&](std::shared_ptr<gs::Object>) { ++calls; });
    RM().LoadScene("p", "x", [&](bool, float) { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(RM().IsBusy());
    // Two requests were refused, an asset and a scene, but the log carries the message once for
    // both.
    EXPECT_EQ(Lines("no ResourceBehaviour"), 1);
}

}  // namespace
