// Lifecycle calls in engine order, activation changes, deferred destruction,
// pause and resume, and the tear-down at quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/EngineTestUtil.h"
#include "engine/core/Handle.h"
#include "engine/core/UpdateRunner.h"

using ::testing::IsEmpty;

namespace gs::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, OneObjectFromCreationToDestruction) {
    GameObject* go = W().CreateGameObject("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable"}));

    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:OnGUI"}));
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Update", "a:LateUpdate", "a:OnGUI"}));

    W().Destroy(go);
    W().Destroy(go);  // idempotent
    EXPECT_FALSE(go->IsDestroyed());
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Update", "a:LateUpdate", "a:OnGUI", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_THAT(W().Roots(), IsEmpty());
    W().Tick();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

// The render hooks see the frame after every LateUpdate and before OnGUI.
TEST_F(LifecycleTest, RenderHooksRunBetweenLateUpdateAndOnGUI) {
    static bool listening = false;  // hooks outlive the test
    World::AddRenderHook([] {
        if (listening) Journal().push_back("render");
    });
    listening = true;
    W().CreateGameObject("a")->AddComponent<Probe>();
    TakeJournal();
    W().Tick();
    listening = false;
    EXPECT_EQ(TakeJournal(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "render", "a:OnGUI"}));
}

TEST_F(LifecycleTest, EachStepRunsOverEveryObjectBeforeTheNext) {
    W().CreateGameObject("a")->AddComponent<Probe>();
    GameObject* b = W().CreateGameObject("b");
    b->AddComponent<Probe>("b1");
    b->AddComponent<Probe>("b2");
    EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "b2:Awake", "b2:OnEnable"}));
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Start", "b1:Start", "b2:Start", "a:Update", "b1:Update", "b2:Update",
                                    "a:LateUpdate", "b1:LateUpdate", "b2:LateUpdate", "a:OnGUI", "b1:OnGUI",
                                    "b2:OnGUI"}));
}

// Activation and enabling call OnEnable/OnDisable only when the effective
// state changes; Awake comes with the first activation.
TEST_F(LifecycleTest, EnableCallsOnlyOnChange) {
    struct Step {
        const char* what;
        std::function<void(GameObject* parent, GameObject* child, Probe* p)> act;
        Lines expect;
    };
    GameObject* parent = W().CreateGameObject("parent");
    GameObject* child = W().CreateGameObject("c", parent->transform());
    child->SetActive(false);
    Probe* p = child->AddComponent<Probe>();
    const std::vector<Step> steps = {
        {"added to an inactive object", [](auto, auto, auto) {}, {}},
        {"activate", [](auto, GameObject* c, auto) { c->SetActive(true); }, {"c:Awake", "c:OnEnable"}},
        {"activate again", [](auto, GameObject* c, auto) { c->SetActive(true); }, {}},
        {"enable again", [](auto, auto, Probe* q) { q->SetEnabled(true); }, {}},
        {"disable", [](auto, auto, Probe* q) { q->SetEnabled(false); }, {"c:OnDisable"}},
        {"deactivate while disabled", [](auto, GameObject* c, auto) { c->SetActive(false); }, {}},
        {"enable while inactive", [](auto, auto, Probe* q) { q->SetEnabled(true); }, {}},
        {"activate", [](auto, GameObject* c, auto) { c->SetActive(true); }, {"c:OnEnable"}},
        {"deactivate the parent", [](GameObject* pa, auto, auto) { pa->SetActive(false); }, {"c:OnDisable"}},
        {"toggle under an inactive parent",
         [](auto, GameObject* c, auto) {
             c->SetActive(false);
             c->SetActive(true);
         },
         {}},
        {"activate the parent", [](GameObject* pa, auto, auto) { pa->SetActive(true); }, {"c:OnEnable"}},
    };
    for (const auto& s : steps) {
        s.act(parent, child, p);
        EXPECT_EQ(TakeJournal(), s.expect) << s.what;
    }
    EXPECT_TRUE(p->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveComponentsGetNoFrameCalls) {
    GameObject* go = W().CreateGameObject("a");
    Probe* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    TakeJournal();
    W().Tick();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    p->SetEnabled(true);
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnGUI"}));
}

// A component gets only the per-frame steps it lists; Start and the
// activation steps come regardless.
TEST_F(LifecycleTest, OnlyTheListedPerFrameSteps) {
    GameObject* go = W().CreateGameObject("a");
    auto p = std::make_shared<Probe>();
    p->steps = Component::kLateUpdate;
    go->AddComponent(p);
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:LateUpdate"}));
}

// Each per-frame step keeps its own list: after components leave, every
// list still runs in the order they came, with nobody left out or twice.
TEST_F(LifecycleTest, StepListsKeepTheirOrderWhenComponentsLeave) {
    GameObject* go = W().CreateGameObject("o");
    std::vector<Probe*> probes;
    for (unsigned steps : std::initializer_list<unsigned>{
             Component::kUpdate, Component::kLateUpdate | Component::kGUI, Component::kUpdate,
             Component::kUpdate | Component::kLateUpdate | Component::kGUI, Component::kGUI}) {
        auto p = std::make_shared<Probe>("p" + std::to_string(probes.size()));
        p->steps = steps;
        go->AddComponent(p);
        probes.push_back(p.get());
    }
    W().Tick();
    TakeJournal();
    W().Destroy(probes[0]);
    W().DestroyImmediate(probes[1]);
    EXPECT_EQ(TakeJournal(), (Lines{"p1:OnDisable", "p1:OnDestroy"}));
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"p2:Update", "p3:Update", "p3:LateUpdate", "p3:OnGUI", "p4:OnGUI", "p0:OnDisable",
                                    "p0:OnDestroy"}));
    go->AddComponent<Probe>("p5");
    TakeJournal();
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"p5:Start", "p2:Update", "p3:Update", "p5:Update", "p3:LateUpdate", "p5:LateUpdate",
                                    "p3:OnGUI", "p4:OnGUI", "p5:OnGUI"}));
    W().DestroyImmediate(probes[3]);  // found at the place the closing of the gaps gave it
    TakeJournal();
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"p2:Update", "p5:Update", "p5:LateUpdate", "p4:OnGUI", "p5:OnGUI"}));
}

// A runner gets each run of consecutive components that name it, and hands
// out only those due at their turn, in order; what it declines is updated
// one by one, and what it lets out is blamed on the component it was at.
TEST_F(LifecycleTest, UpdateRunnersTakeRunsInListOrder) {
    struct Runner : UpdateRunner {
        void Run(UpdateRun& run) override {
            Journal().push_back("[");
            while (Component* c = run.Next()) {
                auto& p = static_cast<Probe&>(*c);
                if (p.Tag() == "declined") return run.Decline();
                Journal().push_back("run:" + p.Tag());
                if (p.onUpdate) p.onUpdate(p);
            }
        }
    } runner;
    ConsoleCapture console;
    std::map<std::string, Probe*> probes;
    for (const char* tag : {"a", "b", "native", "c1", "c2", "declined", "throws", "f"}) {
        auto p = std::make_shared<Probe>();
        p->steps = Component::kUpdate;
        if (std::string_view(tag) != "native") p->runner = &runner;
        W().CreateGameObject(tag)->AddComponent(p);
        probes[tag] = p.get();
    }
    probes["b"]->onUpdate = [&](Probe&) { probes["c2"]->SetEnabled(false); };
    probes["throws"]->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    W().Tick();
    Lines frame = TakeJournal();
    frame.erase(frame.begin(), std::find(frame.begin(), frame.end(), "["));  // Awake, OnEnable, Start
    EXPECT_EQ(frame, (Lines{"[", "run:a", "run:b", "c2:OnDisable", "native:Update", "[", "run:c1", "declined:Update",
                            "[", "run:throws", "[", "run:f"}));
    ASSERT_EQ(console.errors.size(), 1u);
    EXPECT_EQ(console.errors[0], "Probe.Update of 'throws' ended by an exception: boom");
}

// A handle reads as null once its object is destroyed, at once or at the end
// of the frame, while the memory may still be held.
TEST_F(LifecycleTest, AHandleIsNullOnceDestroyed) {
    GameObject* a = W().CreateGameObject("a");
    GameObject* b = W().CreateGameObject("b");
    Handle<GameObject> ha = a, hb = b;
    Handle<Probe> hp = b->AddComponent<Probe>();
    EXPECT_EQ(ha.Get(), a);
    auto keep = hb.Lock();
    W().Destroy(a);
    W().DestroyImmediate(b);
    EXPECT_EQ(hb.Get(), nullptr);
    EXPECT_EQ(hb.Lock(), nullptr);
    EXPECT_EQ(hp.Get(), nullptr);
    EXPECT_EQ(ha.Get(), a);  // until the frame ends
    W().Tick();
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = W().CreateGameObject("a");
    Probe* p = go->AddComponent<Probe>();
    p->onUpdate = [](Probe& self) {
        self.gameObject()->AddComponent<Probe>("late");
        self.onUpdate = nullptr;
    };
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "late:Awake", "late:OnEnable",
                                    "a:LateUpdate", "a:OnGUI"}));
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate",
                                    "a:OnGUI", "late:OnGUI"}));
}

TEST_F(LifecycleTest, DestroyIsCarriedOutAtTheEndOfTheFrame) {
    GameObject* go = W().CreateGameObject("a");
    GameObject* kid = W().CreateGameObject("k", go->transform());
    kid->AddComponent<Probe>();
    Probe* p = go->AddComponent<Probe>();
    W().Tick();
    TakeJournal();
    bool answered = false;
    p->onUpdate = [&](Probe& self) {
        W().Destroy(self.gameObject());
        // Until the frame ends the object and its children still answer.
        answered = !go->IsDestroyed() && go->GetComponent<Probe>() == &self &&
                   go->transform()->Find("k") == kid->transform() && !kid->IsDestroyed();
    };
    W().Tick();
    EXPECT_TRUE(answered);
    Lines j = TakeJournal();
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(Lines(j.end() - 4, j.end()), (Lines{"a:OnDisable", "a:OnDestroy", "k:OnDisable", "k:OnDestroy"}));
    EXPECT_THAT(W().Roots(), IsEmpty());
    EXPECT_EQ(W().Find("k"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = W().CreateGameObject("a");
    Probe* p = go->AddComponent<Probe>();
    auto keep = SharedAs<Probe>(p);
    go->AddComponent<Marker>();
    TakeJournal();
    W().Destroy(p);
    W().Destroy(go->transform());  // a transform goes only with its object
    W().Tick();
    EXPECT_EQ(TakeJournal(), (Lines{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(keep->IsDestroyed());
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);
}

// Destroying a child at the end of the frame while its parent goes at once
// (a synchronous scene load, DestroyImmediate) must not touch the freed parent.
TEST_F(LifecycleTest, PendingChildOfAnObjectDestroyedAtOnce) {
    for (bool unload : {false, true}) {
        GameObject* parent = W().CreateGameObject("p");
        GameObject* kid = W().CreateGameObject("k", parent->transform());
        kid->AddComponent<Probe>();
        TakeJournal();
        W().Destroy(kid);
        if (unload) {
            W().UnloadSceneObjects();
        } else {
            W().DestroyImmediate(parent);
        }
        EXPECT_EQ(TakeJournal(), (Lines{"k:OnDisable", "k:OnDestroy"}));
        W().Tick();
        EXPECT_THAT(TakeJournal(), IsEmpty());
        EXPECT_THAT(W().Roots(), IsEmpty());
    }
}

// A step that destroys its own object (or, from a child, its parent) at once:
// every step runs at most once, the tear-down does not start again, nothing
// touches the freed object afterwards, and it is freed once the outermost
// engine call has returned.
TEST_F(LifecycleTest, AStepDestroyingItsObjectAtOnce) {
    struct Case {
        const char* parentStep;  // the step of "a" that destroys "a"
        const char* childStep;   // the step of "k" that destroys "a"
        std::function<void(GameObject* a)> act;
        Lines expect;
    };
    const Lines torn = {"a:OnDisable", "a:OnDestroy", "k:OnDisable", "k:OnDestroy"};
    const Case cases[] = {
        {"Awake", "", nullptr, {"a:Awake", "a:OnDestroy"}},
        {"OnEnable", "", nullptr, {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}},
        {"OnDisable", "", [](GameObject* a) { a->SetActive(false); }, torn},
        {"OnDestroy", "", [](GameObject* a) { World::Main().DestroyImmediate(a); }, torn},
        {"OnDestroy", "", [](GameObject*) { World::Main().DestroyAll(); }, torn},
        {"", "OnDestroy", [](GameObject* a) { World::Main().DestroyImmediate(a); }, torn},
        {"", "OnDisable", [](GameObject* a) { a->SetActive(false); },
         {"a:OnDisable", "k:OnDisable", "a:OnDestroy", "k:OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parentStep) + "/" + c.childStep);
        Fresh();
        auto a = World::NewDetached("a", false);
        a->AddComponent<Probe>()->destroyIn = c.parentStep;
        auto k = World::NewDetached("k", false);
        Probe* kp = k->AddComponent<Probe>();
        kp->destroyIn = c.childStep;
        kp->target = a.get();
        World::AttachDetachedChild(a.get(), std::move(k));
        std::weak_ptr<GameObject> weak = a;
        GameObject* made = W().Adopt(std::move(a));
        if (c.act) {
            ASSERT_FALSE(weak.expired());
            TakeJournal();
            c.act(made);
        }
        EXPECT_EQ(TakeJournal(), c.expect);
        EXPECT_TRUE(weak.expired());
        EXPECT_THAT(W().Roots(), IsEmpty());
        Ticks(2);
        EXPECT_THAT(TakeJournal(), IsEmpty());
    }
}

TEST_F(LifecycleTest, PauseAndResumeReachActiveComponents) {
    W().CreateGameObject("on")->AddComponent<Probe>();
    W().CreateGameObject("off")->AddComponent<Probe>()->SetEnabled(false);
    GameObject* inactive = W().CreateGameObject("inactive");
    inactive->AddComponent<Probe>();
    inactive->SetActive(false);
    TakeJournal();
    W().SetPaused(true);
    W().SetPaused(true);
    EXPECT_TRUE(W().IsPaused());
    W().SetPaused(false);
    EXPECT_EQ(TakeJournal(), (Lines{"on:Pause", "on:Resume"}));
}

TEST_F(LifecycleTest, DestroyAllTearsDownKeptObjectsToo) {
    GameObject* kept = W().CreateGameObject("kept");
    kept->AddComponent<Probe>();
    W().DontDestroyOnLoad(kept);
    W().CreateGameObject("scene")->AddComponent<Probe>();
    W().Tick();
    TakeJournal();
    W().DestroyAll();
    Lines j = TakeJournal();
    EXPECT_THAT(j, ::testing::UnorderedElementsAre("kept:OnDisable", "kept:OnDestroy", "scene:OnDisable",
                                                   "scene:OnDestroy"));
    EXPECT_TRUE(InOrder(j, "kept:OnDisable", "kept:OnDestroy"));
    EXPECT_TRUE(InOrder(j, "scene:OnDisable", "scene:OnDestroy"));
    EXPECT_THAT(W().Roots(), IsEmpty());
}

// A destroy with a delay waits for that much game time; an object gone by
// then is left alone.
TEST_F(LifecycleTest, DestroyAfterADelay) {
    GameObject* later = W().CreateGameObject("later");
    GameObject* early = W().CreateGameObject("early");
    GameObject* now = W().CreateGameObject("now");
    std::weak_ptr<Object> laterRef = later->weak_from_this(), nowRef = now->weak_from_this();
    W().Destroy(later, 0.25);
    W().Destroy(early, 0.25);
    W().Destroy(now, 0.0);
    W().DestroyImmediate(early);
    W().Tick();
    EXPECT_TRUE(nowRef.expired());
    EXPECT_FALSE(laterRef.expired());
    Ticks(10);  // 1/60 s each
    EXPECT_FALSE(laterRef.expired());
    Ticks(10);
    EXPECT_TRUE(laterRef.expired());
}

}  // namespace
}  // namespace gs::test
