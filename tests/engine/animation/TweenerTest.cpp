// The tweening facility on plain objects, with a clock of exact steps
// (0.125 s) so that times and values are exact.
#include "engine/animation/Tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestUtil.h"
#include "engine/animation/Light.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"

namespace gs {
namespace {

constexpr double kStep = 0.125;

class TweenerTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        World::ResetForTests(kStep);
        go = W().CreateGameObject("Target");
    }
    // Args whose completion lands in `reports`.
    TweenArgs Args(std::string name, float delay, float time) {
        TweenArgs a;
        a.name = std::move(name);
        a.delay = delay;
        a.time = time;
        a.isLocal = true;
        a.reportTo = reporter.get();
        a.onComplete = [this](std::string_view n) { reports.emplace_back(n); };
        return a;
    }
    float X() const { return go->transform()->localPosition.x; }

    GameObject* go = nullptr;
    std::shared_ptr<Object> reporter = std::make_shared<Object>("reporter");
    std::vector<std::string> reports;
};

TEST_F(TweenerTest, DelayThenOnePassThenOneReport) {
    Tweener::MoveTo(*go, {8, 0, 0}, Args("slide", 0.25f, 1.0f));
    Ticks(2);
    EXPECT_FLOAT_EQ(X(), 0.0f);  // still waiting
    Ticks(2);
    EXPECT_FLOAT_EQ(X(), 2.0f);  // a quarter of the way
    Ticks(5);
    EXPECT_TRUE(reports.empty());
    Ticks(1);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_EQ(reports, std::vector<std::string>{"slide"});
    Ticks(8);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(Tweener::Count(*go), 0);
    EXPECT_EQ(go->GetComponent<Tween>(), nullptr);  // gone at the end of its frame
}

// Where each loop type stands after a number of steps of a 0.5 s pass from
// 0 to 4, and whether it has reported.
TEST_F(TweenerTest, LoopTypesAndCounts) {
    struct Case {
        const char* loop;
        int count;
        int steps;
        float x;
        bool reported;
    };
    const Case cases[] = {
        {"None", 5, 2, 2.0f, false}, {"None", 5, 4, 4.0f, true},      // the count means nothing
        {"Loop", 3, 5, 1.0f, false}, {"Loop", 3, 12, 4.0f, true},     // 3 passes, ends at the end
        {"PingPong", 2, 6, 2.0f, false}, {"PingPong", 2, 8, 0.0f, true},  // there and back
        {"PingPong", 3, 12, 4.0f, true},
        {"Loop", 0, 401, 1.0f, false},   // endless
        {"Bogus", 3, 4, 4.0f, true},     // an unknown name does not loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop) + " x" + std::to_string(c.count) + " after " + std::to_string(c.steps));
        Fresh();
        World::ResetForTests(kStep);
        go = W().CreateGameObject("Target");
        reports.clear();
        TweenArgs a = Args("t", 0.0f, 0.5f);
        a.loopType = c.loop;
        a.loopCount = c.count;
        Tweener::MoveTo(*go, {4, 0, 0}, a);
        Ticks(c.steps);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
    }
}

TEST_F(TweenerTest, ZeroDurationEndsInItsFirstStepAndLoopsOncePerFrame) {
    Tweener::ScaleTo(*go, {2, 2, 2}, Args("now", 0.0f, 0.0f));
    EXPECT_EQ(go->transform()->localScale, glm::vec3(1.0f));
    Ticks(1);
    EXPECT_EQ(go->transform()->localScale, glm::vec3(2.0f));
    EXPECT_EQ(reports.size(), 1u);

    TweenArgs a = Args("flip", 0.0f, 0.0f);
    a.loopType = "PingPong";
    a.loopCount = 3;
    Tweener::MoveTo(*go, {5, 0, 0}, a);
    Ticks(2);
    EXPECT_EQ(reports.size(), 1u);  // one pass per frame, not all at once
    Ticks(1);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(TweenerTest, EasingByName) {
    TweenArgs a = Args("e", 0.0f, 1.0f);
    a.easeType = "InQuad";
    Tweener::MoveTo(*go, {16, 0, 0}, a);
    Ticks(4);
    EXPECT_FLOAT_EQ(X(), 4.0f);  // 16 * 0.5^2
}

TEST_F(TweenerTest, StopByNameOrAllReportsNothing) {
    Tweener::MoveTo(*go, {8, 0, 0}, Args("a", 0.0f, 1.0f));
    Tweener::ScaleTo(*go, {3, 3, 3}, Args("b", 0.0f, 1.0f));
    Tweener::FadeTo(*go, 0.0f, Args("a", 0.0f, 1.0f));
    Ticks(4);
    Tweener::Stop(*go, "a");
    EXPECT_EQ(Tweener::Count(*go), 1);
    Ticks(4);
    EXPECT_FLOAT_EQ(X(), 4.0f);                  // stopped where it stood
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 3.0f);
    EXPECT_EQ(reports, std::vector<std::string>{"b"});

    Tweener::RotateBy(*go, {0, 0, 90}, Args("c", 0.0f, 1.0f));
    Tweener::Stop(*go);
    Ticks(9);
    EXPECT_EQ(Tweener::Count(*go), 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TweenerTest, AReporterGoneHearsNothing) {
    Tweener::MoveTo(*go, {1, 0, 0}, Args("x", 0.0f, 0.25f));
    reporter.reset();
    Ticks(3);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_TRUE(reports.empty());
}

// A tween that starts moving stops the running one on the same property;
// one still in its delay waits its turn, so delays chain tweens.
TEST_F(TweenerTest, SamePropertyTakesOverWhenItStarts) {
    Tweener::MoveTo(*go, {8, 0, 0}, Args("first", 0.0f, 1.0f));
    Tweener::MoveTo(*go, {0, 0, 0}, Args("second", 1.0f, 0.5f));
    Tweener::ScaleTo(*go, {2, 2, 2}, Args("other", 0.0f, 1.0f));
    Ticks(8);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    Ticks(2);
    EXPECT_FLOAT_EQ(X(), 4.0f);  // the second, from where the first ended
    Ticks(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"first", "other", "second"}));

    reports.clear();
    Tweener::MoveTo(*go, {8, 0, 0}, Args("press", 0.0f, 1.0f));
    Ticks(2);
    Tweener::MoveTo(*go, {0, 0, 0}, Args("release", 0.0f, 1.0f));  // takes over at once
    Ticks(8);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(reports, std::vector<std::string>{"release"});
}

TEST_F(TweenerTest, RotationsToTheShortWayAndByFullTurns) {
    go->transform()->SetLocalEulerAngles({0, 0, 350});
    Tweener::RotateTo(*go, {0, 0, 10}, Args("to", 0.0f, 1.0f));
    Ticks(4);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);  // through 0, not back through 180

    TweenArgs spin = Args("spin", 0.0f, 4.0f);
    spin.loopType = "Loop";
    Tweener::RotateBy(*go, {0, 0, -360}, spin);
    Ticks(8);  // a second: -90 a second
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 360.0f - 90.0f, 1e-3f);
    Ticks(40);  // five seconds: past one full turn
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 360.0f - 90.0f * 6.0f + 360.0f, 1e-2f);
    EXPECT_TRUE(go->GetComponent<Tween>()->IsRunning());
}

TEST_F(TweenerTest, ShakeStaysWithinItsAmountAndComesBack) {
    go->transform()->localPosition = {10, 5, 0};
    auto shake = [&] {
        std::vector<glm::vec3> seen;
        Random::InitState(7);
        Tweener::ShakePosition(*go, {2, 1, 0}, Args("shake", 0.0f, 1.0f));
        for (int i = 0; i < 8; ++i) {
            Ticks(1);
            seen.push_back(go->transform()->localPosition);
        }
        return seen;
    };
    auto first = shake();
    for (std::size_t i = 0; i + 1 < first.size(); ++i) {
        EXPECT_LE(std::abs(first[i].x - 10.0f), 2.0f);
        EXPECT_LE(std::abs(first[i].y - 5.0f), 1.0f);
        EXPECT_FLOAT_EQ(first[i].z, 0.0f);
    }
    EXPECT_NE(first[0], glm::vec3(10, 5, 0));
    EXPECT_EQ(first.back(), glm::vec3(10, 5, 0));
    EXPECT_EQ(shake(), first);  // the same seed shakes the same way
}

TEST_F(TweenerTest, WorldSpaceAndPausedWhileInactive) {
    GameObject* parent = W().CreateGameObject("Parent");
    parent->transform()->localPosition = {100, 0, 0};
    go->transform()->SetParent(parent->transform());
    TweenArgs a = Args("w", 0.0f, 1.0f);
    a.isLocal = false;
    Tweener::MoveTo(*go, {104, 0, 0}, a);
    Ticks(4);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    parent->SetActive(false);
    Ticks(20);
    parent->SetActive(true);
    Ticks(4);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 104.0f);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TweenerTest, FadesAndColoursOfGraphicsAndLights) {
    GameObject* child = W().CreateGameObject("Child", go->transform());
    child->SetActive(false);  // inactive children fade too
    auto* g1 = go->AddComponent<Graphic>();
    auto* g2 = child->AddComponent<Graphic>();
    g1->color = {1, 0, 0, 1};
    g2->color = {0, 1, 0, 1};
    TweenArgs ui = Args("fade", 0.0f, 1.0f);
    ui.isUI = true;
    Tweener::FadeTo(*go, 0.0f, ui);
    Ticks(4);
    EXPECT_EQ(g1->color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(g2->color, glm::vec4(0, 1, 0, 0.5f));

    GameObject* lamp = W().CreateGameObject("Lamp");
    auto* light = lamp->AddComponent<Light>();
    light->color = {0, 0, 0, 1};
    TweenArgs lit = Args("tint", 0.0f, 1.0f);
    Tweener::ColorTo(*lamp, {1, 1, 0, 1}, lit);
    Ticks(2);
    EXPECT_EQ(light->color, glm::vec4(0.25f, 0.25f, 0, 1));
}

}  // namespace
}  // namespace gs
