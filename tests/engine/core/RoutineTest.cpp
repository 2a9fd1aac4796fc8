// Routines: when each step runs relative to frames, waits on requests and on
// child routines, and how they end with their owner.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/AsyncOperation.h"
#include "engine/EngineTestUtil.h"

namespace gs::test {
namespace {

using Lines = std::vector<std::string>;

// Stamps the entry with the current frame, so "r@1" means r ran in frame 1. Frame 0 is the time
// before the first tick, which lets one string check both the order and the timing.
void Note(const std::string& what) {
    Journal().push_back(what + "@" + std::to_string(World::Main().FrameCount()));
}

// Completes on its `steps`-th step.
class CountdownOp : public AsyncOperation {
public:
    explicit CountdownOp(int steps) : mLeft(steps) {}

protected:
    bool Step() override {
        // The count drops before the test, so an operation made with 1 completes on its first step
        // and one made with 3 goes 2, 1, 0 and completes on its third.
        if (--mLeft > 0) return false;
        Note("done");
        return true;
    }

private:
    int mLeft;
};

// The operation makes no progress until it is tracked, as the world's tick is what steps it. The
// caller shares ownership and can await it or ask for its state later.
std::shared_ptr<CountdownOp> Countdown(int steps) {
    auto op = std::make_shared<CountdownOp>(steps);
    World::Main().Track(op);
    return op;
}

// Notes its destruction (a routine's local).
struct Guard {
    std::string name;
    // A coroutine's locals live in its frame, so this entry marks the moment the frame is
    // destroyed, whether the routine ran to its end or was stopped while waiting.
    ~Guard() { Journal().push_back(name + ":gone"); }
};

// The name is taken by value because the parameter is copied into the coroutine frame; a reference
// to a caller's temporary would dangle after the first wait. The name is noted waits + 1 times.
Routine Frames(std::string name, int waits) {
    Note(name);
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        Note(name);
    }
}

// Holding the shared pointer in the frame keeps the operation alive while the routine is suspended
// on it.
Routine AwaitOp(std::shared_ptr<AsyncOperation> op) {
    Note("wait");
    co_await *op;
    Note("resumed");
}

Routine Child(int waits) {
    Note("child");
    for (int i = 0; i < waits; ++i) co_await NextFrame{};
    Note("child end");
}

Routine Parent(int childWaits) {
    Note("parent");
    co_await Child(childWaits);
    Note("parent resumed");
}

// The loop has no exit, so the guard's entry can appear only when the frame is destroyed at its
// waiting point.
Routine Forever(std::string name) {
    Guard g{name};
    for (;;) {
        co_await NextFrame{};
        Note(name);
    }
}

Routine ParentForever() {
    Guard g{"parent"};
    co_await Forever("child");
    Note("parent resumed");
}

Routine Throws() {
    Note("step");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// Makes `count` one-step requests from inside its own step.
class SpawningOp : public AsyncOperation {
public:
    explicit SpawningOp(int count) : mCount(count) {}
    std::vector<std::shared_ptr<CountdownOp>> spawned;

protected:
    bool Step() override {
        // Countdown tracks the new request at once, so the world's set of requests grows while the
        // world is stepping this one.
        for (int i = 0; i < mCount; ++i) spawned.push_back(Countdown(1));
        return true;
    }

private:
    int mCount;
};

class RoutineTest : public EngineTest {
protected:
    Probe* Owner(const char* name = "owner") { return W().CreateGameObject(name)->AddComponent<Probe>(); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    Owner()->StartCoroutine(Frames("r", 2));
    EXPECT_EQ(TakeJournal(), (Lines{"owner:Awake", "owner:OnEnable", "r@0"}));
    Ticks(3);
    Lines j = TakeJournal();
    // Drops the owner's own callbacks and keeps the routine's lines. The third tick is there to
    // show that nothing more runs after r@2.
    std::erase_if(j, [](const std::string& l) { return l.rfind("owner:", 0) == 0; });
    EXPECT_EQ(j, (Lines{"r@1", "r@2"}));
    EXPECT_EQ(W().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartedDuringUpdateContinuesNextFrame) {
    Probe* p = Owner();
    p->onUpdate = [](Probe& self) {
        self.StartCoroutine(Frames("r", 1));
        self.onUpdate = nullptr;
    };
    Ticks(2);
    // The first step runs inside StartCoroutine, so r@1 falls within Update. In frame 2 the
    // waiting routine continues after Update and before LateUpdate.
    EXPECT_EQ(TakeJournal(), (Lines{"owner:Awake", "owner:OnEnable", "owner:Start", "owner:Update", "r@1",
                                    "owner:LateUpdate", "owner:OnGUI", "owner:Update", "r@2",
                                    "owner:LateUpdate", "owner:OnGUI"}));
}

// A request completing in frame F resumes its waiter in frame F + 1, also
// when it was done before the wait began.
TEST_F(RoutineTest, AwaitingARequestResumesInTheFrameAfterItCompleted) {
    // In the last row the operation completes in frame 1, two ticks pass, and the wait begins in
    // frame 2. The routine still gives up that frame and resumes in frame 3.
    const struct {
        int steps;
        int ticksBeforeWait;
        Lines expect;
    } cases[] = {
        {1, 0, {"wait@0", "done@1", "resumed@2"}},
        {3, 0, {"wait@0", "done@3", "resumed@4"}},
        {1, 2, {"done@1", "wait@2", "resumed@3"}},
    };
    for (const auto& c : cases) {
        // Frame numbers in the expected lines count from a new world, so each case needs its own.
        Fresh();
        auto op = Countdown(c.steps);
        Ticks(c.ticksBeforeWait);
        W().StartRoutine(nullptr, AwaitOp(op));
        Ticks(6);
        EXPECT_EQ(TakeJournal(), c.expect) << c.steps << " steps, " << c.ticksBeforeWait << " ticks";
    }
}

TEST_F(RoutineTest, RequestsMadeDuringARequestStepStartNextFrame) {
    // So many additions make it likely that a list being walked has to move its storage, which
    // would upset a loop holding references into it.
    auto op = std::make_shared<SpawningOp>(64);
    W().Track(op);
    W().Tick();
    ASSERT_TRUE(op->IsDone());
    ASSERT_EQ(op->spawned.size(), 64u);
    EXPECT_FALSE(op->spawned.front()->IsDone());
    EXPECT_EQ(op->CompletedFrame(), 1);
    W().Tick();
    for (const auto& s : op->spawned) EXPECT_EQ(s->CompletedFrame(), 2);
}

TEST_F(RoutineTest, AwaitingAChildRunsItAtOnceAndResumesAfterItEnded) {
    // Even a child that ends within its first step costs the parent a frame: with 0 waits both end
    // notes fall in frame 0, yet the parent resumes in frame 1.
    const struct {
        int childWaits;
        Lines expect;
    } cases[] = {
        {0, {"parent@0", "child@0", "child end@0", "parent resumed@1"}},
        {2, {"parent@0", "child@0", "child end@2", "parent resumed@3"}},
    };
    for (const auto& c : cases) {
        Fresh();
        W().StartRoutine(nullptr, Parent(c.childWaits));
        Ticks(5);
        EXPECT_EQ(TakeJournal(), c.expect) << c.childWaits;
        EXPECT_EQ(W().RoutineCount(), 0u);
    }
}

// The owner's end ends its routines at their waiting point: their locals go,
// and they never run again.
TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    const struct {
        const char* how;
        void (*destroy)(Probe*);
    } cases[] = {
        {"component at frame end", [](Probe* p) { World::Main().Destroy(p); }},
        {"object at frame end", [](Probe* p) { World::Main().Destroy(p->gameObject()); }},
        {"object at once", [](Probe* p) { World::Main().DestroyImmediate(p->gameObject()); }},
    };
    for (const auto& c : cases) {
        Fresh();
        Probe* p = Owner();
        p->StartCoroutine(ParentForever());
        Probe* other = Owner("other");
        other->StartCoroutine(Forever("bystander"));
        W().Tick();
        TakeJournal();
        c.destroy(p);
        Ticks(3);
        Lines j = TakeJournal();
        SCOPED_TRACE(c.how);
        EXPECT_EQ(CountPrefix(j, "parent:gone"), 1);
        EXPECT_EQ(CountPrefix(j, "child:gone"), 1);
        // One tick came before the destruction, so the three after it are frames 2 to 4. Frame 2
        // is left out because an object destroyed at frame end may still step its routines in that
        // frame.
        EXPECT_EQ(CountPrefix(j, "child@3") + CountPrefix(j, "child@4"), 0);
        // A child that was destroyed must not count as one that finished, or the parent would be
        // resumed.
        EXPECT_EQ(CountPrefix(j, "parent resumed"), 0);
        EXPECT_EQ(CountPrefix(j, "bystander@4"), 1);
        EXPECT_EQ(W().RoutineCount(), 1u);
    }
}

TEST_F(RoutineTest, StopAllCoroutinesEndsOnlyThatComponentsRoutines) {
    Probe* a = Owner("a");
    Probe* b = Owner("b");
    a->StartCoroutine(Forever("ra"));
    b->StartCoroutine(Forever("rb"));
    W().Tick();
    TakeJournal();
    a->StopAllCoroutines();
    // The locals are gone as soon as the call returns, with no tick in between.
    EXPECT_EQ(TakeJournal(), (Lines{"ra:gone"}));
    Ticks(1);
    Lines j = TakeJournal();
    EXPECT_EQ(CountPrefix(j, "rb@2"), 1);
    EXPECT_EQ(CountPrefix(j, "ra@"), 0);
    EXPECT_EQ(W().RoutineCount(), 1u);
}

Routine StopsItself(Component* self) {
    // A coroutine may be destroyed only while it is suspended, so stopping it from its own step
    // has to put off freeing the frame until the next wait.
    Guard g{"self"};
    co_await NextFrame{};
    self->StopAllCoroutines();
    Note("after stop");  // the current step still finishes
    co_await NextFrame{};
    Note("never");
}

TEST_F(RoutineTest, ARoutineStoppingItsOwnersRoutinesFinishesItsStep) {
    Probe* p = Owner();
    p->StartCoroutine(StopsItself(p));
    Ticks(3);
    Lines j = TakeJournal();
    EXPECT_TRUE(InOrder(j, "after stop@1", "self:gone"));
    EXPECT_EQ(CountPrefix(j, "never"), 0);
}

Routine StopsOnFirstStep(Component* owner, bool destroyOwner) {
    Guard g{"child"};
    if (destroyOwner) {
        World::Main().DestroyImmediate(owner->gameObject());
    } else {
        owner->StopAllCoroutines();
    }
    co_await NextFrame{};
    Note("child never");
}

Routine AwaitsAStoppingChild(Component* owner, bool destroyOwner) {
    Guard g{"parent"};
    co_await StopsOnFirstStep(owner, destroyOwner);
    Note("parent never");
}

// The child's first step runs inside the parent's wait; stopping the owner's
// routines there must not free the parent under its own feet.
TEST_F(RoutineTest, AChildStoppingItsOwnerOnItsFirstStep) {
    for (bool destroyOwner : {false, true}) {
        Fresh();
        Probe* p = Owner();
        // Shares ownership of the probe, because the child may destroy the owner while the owner's
        // StartCoroutine call is still on the stack.
        auto keep = SharedAs<Probe>(p);
        p->StartCoroutine(AwaitsAStoppingChild(p, destroyOwner));
        Ticks(2);
        Lines j = TakeJournal();
        EXPECT_EQ(CountPrefix(j, "parent:gone"), 1) << destroyOwner;
        EXPECT_EQ(CountPrefix(j, "child:gone"), 1) << destroyOwner;
        EXPECT_EQ(CountPrefix(j, "child never") + CountPrefix(j, "parent never"), 0) << destroyOwner;
        EXPECT_EQ(W().RoutineCount(), 0u);
    }
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
    ConsoleCapture console;
    W().StartRoutine(nullptr, Throws());
    Ticks(2);
    // The throw comes in frame 1, after the first step has returned normally, so it passes through
    // the world's tick and not through StartRoutine.
    EXPECT_EQ(TakeJournal(), (Lines{"step@0"}));
    ASSERT_EQ(console.errors.size(), 1u);
    EXPECT_NE(console.errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(W().RoutineCount(), 0u);
}

}  // namespace
}  // namespace gs::test
