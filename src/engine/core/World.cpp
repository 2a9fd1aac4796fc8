#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/GUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptObjects.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRunner.h"

namespace gs {

namespace {
World* gMain = nullptr;

using Hooks = std::vector<std::function<void()>>;

Hooks& FrameStartHooks() {
    static Hooks hooks;
    return hooks;
}

Hooks& RenderHooks() {
    static Hooks hooks;
    return hooks;
}

void RunHooks(const Hooks& hooks) {
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        auto hook = hooks[i];  // a hook may add hooks
        hook();
    }
}

World::FailureSink& Sink() {
    static World::FailureSink sink;
    return sink;
}

// Drops the gaps of `list`, telling each component its new index there.
template <class SlotOf>
void CloseGaps(std::vector<Component*>& list, SlotOf slotOf) {
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        slotOf(c) = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
}

// What a pass fetches ahead: the component that many places on, its first
// lines (64 bytes each): the base classes' fields and the first of the
// concrete component's own.
constexpr std::size_t kPrefetchAhead = 2;
constexpr int kPrefetchLines = 4;

// Fetches the first lines of list[i] while the current component's step
// runs: at a thousand components they are rarely in the nearest caches.
inline void PrefetchComponent(const std::vector<Component*>& list, std::size_t i, std::size_t n) {
    if (i >= n) return;
    if (const Component* later = list[i]) {
        const auto* bytes = reinterpret_cast<const char*>(later);
        for (int line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(bytes + 64 * line);
    }
}

// Runs a step (f) of the component blame() names. A step that throws is
// reported and ends there; the world goes on with the next one.
template <class F, class Blame>
[[gnu::always_inline]] inline void RunStepOf(Blame&& blame, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Component& failed = blame();
        GameObject* go = failed.gameObject();
        World::ReportFailure(std::string(failed.TypeName()) + "." + step + " of '" + (go ? go->GetName() : "") +
                             "' ended by an exception: " + e.what());
    } catch (...) {
        World::ReportFailure(std::string(blame().TypeName()) + "." + step + " ended by an unknown exception");
    }
}
template <class F>
[[gnu::always_inline]] inline void RunStep(Component& c, const char* step, F&& f) {
    RunStepOf([&c]() -> Component& { return c; }, step, std::forward<F>(f));
}
}  // namespace

Component* UpdateRun::Next() {
    if (mDeclined) return nullptr;
    const std::vector<Component*>& list = *mList;
    while (mNext < mEnd) {
        PrefetchComponent(list, mNext + kPrefetchAhead, mEnd);
        Component* c = list[mNext];
        if (c && c->mRunner != mRunner) return nullptr;
        ++mNext;
        if (World::Runs(c, Component::kUpdate)) return mLast = c;
    }
    return nullptr;
}

void World::AddFrameStartHook(std::function<void()> hook) { FrameStartHooks().push_back(std::move(hook)); }
void World::AddRenderHook(std::function<void()> hook) { RenderHooks().push_back(std::move(hook)); }

void World::SetFailureSink(FailureSink sink) { Sink() = std::move(sink); }

void World::ReportFailure(const std::string& text) {
    if (Sink()) {
        Sink()(text);
    } else {
        Console::LogError(text);
    }
}

World& World::Main() {
    if (!gMain) gMain = new World();  // kept until the process ends
    return *gMain;
}

void World::ResetForTests(double step) {
    delete gMain;
    KeptObjects::ResetForTests();
    gMain = new World();
    gMain->SetClock(std::make_unique<FixedStepClock>(step));
}

World::World() {
    // A new world starts at frame zero, with nothing drawn.
    Time::Set(0.0f, 0.0f, 0);
    GUI::BeginFrame();
    SetClock(std::make_unique<SteadyClock>());
}

World::~World() {
    World* saved = gMain;
    gMain = this;  // lifecycle calls made while tearing down reach this world
    DestroyAll();
    for (auto& r : mRoutines)
        if (r.handle) r.handle.destroy();
    mRoutines.clear();
    gMain = saved == this ? nullptr : saved;
}

World::CallScope::CallScope() : mWorld(&World::Main()) { ++mWorld->mScopeDepth; }

World::CallScope::~CallScope() {
    if (--mWorld->mScopeDepth == 0) mWorld->ReleaseRetired();
}

void World::ReleaseRetired() {
    // Destructors run inside a scope of their own: whatever they destroy
    // joins the list and goes in the next round.
    ++mScopeDepth;
    while (!mRetired.empty()) {
        auto batch = std::move(mRetired);
        mRetired.clear();
        batch.clear();
    }
    --mScopeDepth;
}

bool World::IsDying(const GameObject* go) { return go->mTearingDown || go->IsDestroyed(); }

void World::SetClock(std::unique_ptr<Clock> clock) {
    mClock = std::move(clock);
    mStartTime = mClock->Now();
    mLastTime = mStartTime;
    Time::SetRealStart(mStartTime);
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, bool rect) {
    auto go = std::make_shared<GameObject>(std::move(name), rect);
    if (parent) Transform::CheckDepth(parent, *go->mTransform);
    go->mInWorld = true;
    GameObject* raw = go.get();
    if (parent) {
        go->mTransform->mParent = parent;
        parent->mChildren.push_back(std::move(go));
        // Made during its parent's tear-down: it goes with the parent.
        if (IsDying(parent->gameObject())) Teardown(raw);
    } else {
        mRoots.push_back(std::move(go));
    }
    return raw;
}

std::size_t World::StepList(unsigned step) {
    return step == Component::kUpdate ? 0 : step == Component::kLateUpdate ? 1 : 2;
}

void World::Register(Component* c) {
    if (c->mSlot >= 0) return;
    c->mSteps = c->Steps();
    c->mRunner = (c->mSteps & Component::kUpdate) ? c->Runner() : nullptr;
    c->mSlot = static_cast<int>(mComponents.size());
    mComponents.push_back(c);
    for (unsigned step : {Component::kUpdate, Component::kLateUpdate, Component::kGUI}) {
        if (!(c->mSteps & step)) continue;
        auto& list = mStepLists[StepList(step)];
        c->mStepSlots[StepList(step)] = static_cast<int>(list.size());
        list.push_back(c);
    }
    if (!c->mStarted) ++mUnstarted;
}

void World::Unregister(Component* c) {
    if (c->mSlot < 0) return;
    mComponents[static_cast<std::size_t>(c->mSlot)] = nullptr;
    c->mSlot = -1;
    for (std::size_t i = 0; i < mStepLists.size(); ++i) {
        if (c->mStepSlots[i] < 0) continue;
        mStepLists[i][static_cast<std::size_t>(c->mStepSlots[i])] = nullptr;
        c->mStepSlots[i] = -1;
    }
    if (!c->mStarted) --mUnstarted;
    mHoles = true;
}

void World::RefreshEnabled(GameObject* go) {
    CallScope scope;
    RefreshTree(go);
}

void World::RefreshTree(GameObject* go) {
    // Copies: lifecycle calls may add components or children. After every
    // call the object may be gone.
    auto comps = go->mComponents;
    for (auto& c : comps) {
        if (IsDying(go)) return;
        if (c->mDestroyPending || c->IsDestroyed()) continue;
        bool active = go->activeInHierarchy();
        if (active && !c->mAwoken) {
            c->mAwoken = true;
            RunStep(*c, "Awake", [&] { c->Awake(); });
            if (IsDying(go)) return;
        }
        bool should = go->activeInHierarchy() && c->mEnabled && !c->mDestroyPending;
        if (should && !c->mEnableCalled) {
            c->mEnableCalled = true;
            RunStep(*c, "OnEnable", [&] { c->OnEnable(); });
        } else if (!should && c->mEnableCalled) {
            c->mEnableCalled = false;
            RunStep(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    if (IsDying(go)) return;
    auto children = go->mTransform->mChildren;
    for (auto& child : children) {
        if (IsDying(go)) return;
        RefreshTree(child.get());
    }
}

void World::Awaken(GameObject* go) {
    go->mInWorld = true;
    for (auto& c : go->mComponents) Register(c.get());
    for (auto& child : go->mTransform->mChildren) Awaken(child.get());
}

std::shared_ptr<GameObject> World::NewDetached(std::string name, bool rect) {
    return std::make_shared<GameObject>(std::move(name), rect);
}

void World::AttachDetachedChild(GameObject* parent, std::shared_ptr<GameObject> child) {
    child->mTransform->mParent = parent->mTransform.get();
    parent->mTransform->mChildren.push_back(std::move(child));
}

GameObject* World::Adopt(std::shared_ptr<GameObject> root, Transform* parent) {
    CallScope scope;
    GameObject* raw = root.get();
    if (parent) {
        Transform::CheckDepth(parent, *root->mTransform);
        root->mTransform->mParent = parent;
        parent->mChildren.push_back(std::move(root));
        if (IsDying(parent->gameObject())) {
            Teardown(raw);  // never woken: no steps run, it is only marked
            return raw;
        }
    } else {
        mRoots.push_back(std::move(root));
    }
    Awaken(raw);
    RefreshTree(raw);
    return raw;
}

void World::Destroy(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->mDestroyPending) return;
        go->mDestroyPending = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->mDestroyPending || dynamic_cast<Transform*>(c)) return;
        c->mDestroyPending = true;
    } else {
        // Assets are released by their packs; one a script made goes now.
        auto keep = obj->shared_from_this();  // Release may drop the last owner
        if (KeptObjects::Release(obj)) obj->MarkDestroyed();
        return;
    }
    mPendingDestroy.push_back(obj->shared_from_this());
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    CallScope scope;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) return;
        TeardownComponent(c);
    }
}

void World::DestroyTree(GameObject* go) {
    // Asked again from inside its own tear-down (an OnDestroy destroying its
    // object): the tear-down under way finishes the job.
    if (IsDying(go)) return;
    Teardown(go);
    if (auto owner = Detach(go)) mRetired.push_back(std::move(owner));
}

void World::TeardownComponent(Component* c) {
    if (c->mTearingDown || c->IsDestroyed()) return;
    c->mTearingDown = true;
    c->mDestroyPending = true;
    if (c->mEnableCalled) {
        c->mEnableCalled = false;
        RunStep(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->mAwoken) RunStep(*c, "OnDestroy", [&] { c->OnDestroy(); });
    Unregister(c);
    StopRoutines(c);
    c->MarkDestroyed();
    if (GameObject* go = c->mGameObject) {
        auto& list = go->mComponents;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            mRetired.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void World::Teardown(GameObject* go) {
    if (IsDying(go)) return;
    go->mTearingDown = true;
    go->mDestroyPending = true;
    auto comps = go->mComponents;
    for (auto& c : comps) {
        if (c->mTearingDown || c->IsDestroyed()) continue;
        if (c->mEnableCalled) {
            c->mEnableCalled = false;
            RunStep(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : comps) {
        if (c->mTearingDown || c->IsDestroyed()) continue;
        c->mTearingDown = true;
        c->mDestroyPending = true;
        if (c->mAwoken) RunStep(*c, "OnDestroy", [&] { c->OnDestroy(); });
        Unregister(c.get());
        StopRoutines(c.get());
        c->MarkDestroyed();
    }
    auto children = go->mTransform->mChildren;
    for (auto& child : children) {
        Teardown(child.get());
        // A child kept alive elsewhere (a pending destroy, a handle) must not
        // reach its parent once the parent is freed.
        child->mTransform->mParent = nullptr;
    }
    go->mTransform->MarkDestroyed();
    go->MarkDestroyed();
}

void World::Stillborn(Component* c) {
    c->mTearingDown = true;
    c->mDestroyPending = true;
    c->MarkDestroyed();
}

std::shared_ptr<GameObject> World::Detach(GameObject* go) {
    Transform* parent = go->mTransform->mParent;
    auto& list = parent ? parent->mChildren : mRoots;
    std::shared_ptr<GameObject> owner;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
    if (it != list.end()) {
        owner = std::move(*it);
        list.erase(it);
    }
    go->mTransform->mParent = nullptr;
    return owner;
}

void World::DontDestroyOnLoad(Object* obj) {
    auto* go = dynamic_cast<GameObject*>(obj);
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    // Only a root can be kept; a child is kept through its root.
    while (go->mTransform->mParent) go = go->mTransform->mParent->mGameObject;
    go->mKeep = true;
}

namespace {
// The world owns the routine, so it outlives neither.
Routine DestroyWhenDue(World* world, Handle<Object> target, double at) {
    // A named awaiter: GCC 12 destroys a temporary awaiter holding a lambda twice.
    WaitUntil due{[at] { return Time::time() + 1e-5 >= at; }};
    co_await due;
    if (Object* obj = target.Get()) world->Destroy(obj);
}
}  // namespace

void World::Destroy(Object* obj, double seconds) {
    if (!obj) return;
    if (seconds <= 0.0) return Destroy(obj);
    StartRoutine(nullptr, DestroyWhenDue(this, obj, Time::time() + seconds));
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (const auto& root : mRoots) {
        if (root->mDestroyPending) continue;
        root->Walk(false, [&](const GameObject& go) {
            if (!go.mDestroyPending && go.GetName() == name) {
                found = const_cast<GameObject*>(&go);
                return false;
            }
            return true;
        });
        if (found) break;
    }
    return found;
}

void World::UnloadSceneObjects() {
    CallScope scope;
    auto roots = mRoots;
    for (auto& root : roots)
        if (!root->mKeep) DestroyTree(root.get());
}

void World::SweepDestroyed() {
    // Destruction may destroy more; keep going until nothing is pending.
    while (!mPendingDestroy.empty()) {
        auto batch = std::move(mPendingDestroy);
        mPendingDestroy.clear();
        for (auto& obj : batch) {
            // Already gone with its parent or by DestroyImmediate.
            if (obj->IsDestroyed()) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj.get())) {
                DestroyTree(go);
            } else if (auto* c = dynamic_cast<Component*>(obj.get())) {
                TeardownComponent(c);
            }
        }
    }
    if (mHoles) {
        CloseGaps(mComponents, [](Component* c) -> int& { return c->mSlot; });
        for (std::size_t i = 0; i < mStepLists.size(); ++i)
            CloseGaps(mStepLists[i], [i](Component* c) -> int& { return c->mStepSlots[i]; });
        mHoles = false;
    }
}

void World::Track(std::shared_ptr<AsyncOperation> op) { mRequests.push_back(std::move(op)); }

void World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    CallScope scope;
    RoutineEntry e;
    e.handle = h;
    if (owner) {
        e.owned = true;
        e.owner = owner;
        e.ownerRaw = owner;
    }
    mRoutines.push_back(std::move(e));
    ResumeRoutine(mRoutines.size() - 1);
}

void World::ResumeRoutine(std::size_t index) {
    Routine::Handle h = mRoutines[index].handle;
    Component* saved = mCurrentOwner;
    mCurrentOwner = mRoutines[index].ownerRaw;
    h.promise().ready = nullptr;
    mRunning.push_back(h);
    h.resume();
    mRunning.pop_back();
    mCurrentOwner = saved;
    // The vector may have grown during the step: index again.
    if (h.done()) {
        for (auto& r : mRoutines) {
            if (r.handle == h) {
                r.handle.destroy();
                r.handle = {};
                break;
            }
        }
    }
}

void World::StopRoutines(Component* owner) {
    for (auto& r : mRoutines) {
        if (r.handle && r.owned && r.ownerRaw == owner) {
            // A routine may stop its own owner's routines from inside a step
            // (also from a child's first step, its parent then being inside
            // the wait); one inside a step is left to finish it and is swept
            // at its next waiting point.
            if (std::find(mRunning.begin(), mRunning.end(), r.handle) != mRunning.end()) {
                r.ownerRaw = nullptr;
                r.owner.Reset();  // swept at its next waiting point
                continue;
            }
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void World::SetPaused(bool paused) {
    if (mPaused == paused) return;
    mPaused = paused;
    CallScope scope;
    auto n = mComponents.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = mComponents[i];
        if (c && c->mEnableCalled && !c->mDestroyPending)
            RunStep(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::DestroyAll() {
    CallScope scope;
    mPendingDestroy.clear();
    // Teardown may make new roots (a manager created lazily in OnDestroy);
    // a few passes take those too, and a world that keeps making them is
    // left as it is rather than looping for ever.
    for (int pass = 0; pass < 8 && !mRoots.empty(); ++pass) {
        auto roots = mRoots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyTree(it->get());
    }
    SweepDestroyed();
}

bool World::Runs(const Component* c, unsigned step) {
    return c && (c->mSteps & step) && c->mStarted && c->mEnableCalled && !c->mDestroyPending;
}

template <class Call>
void World::RunPass(unsigned step, std::size_t n, const char* name, Call call) {
    // By index: a step may add components. The gaps close only at the end
    // of the frame (and at quit, outside any step), so the first n stay.
    const auto& list = mStepLists[StepList(step)];
    for (std::size_t i = 0; i < n;) {
        PrefetchComponent(list, i + kPrefetchAhead, n);
        Component* c = list[i];
        if (!Runs(c, step)) {
            ++i;
            continue;
        }
        if (step == Component::kUpdate && c->mRunner) {
            // A run of this runner's components, handed to it; what it
            // declines is updated here, one by one.
            UpdateRun run(list, i, n, c->mRunner);
            RunStepOf([&]() -> Component& { return run.Last() ? *run.Last() : *c; }, name,
                      [&] { c->mRunner->Run(run); });
            if (run.mNext == i) ++run.mNext;  // it took none: this one goes one by one
            if (run.mDeclined || run.mLast == nullptr) {
                Component* one = run.mDeclined ? run.mLast : c;
                if (Runs(one, step)) RunStep(*one, name, [&] { call(one); });
            }
            i = run.mNext;
            continue;
        }
        RunStep(*c, name, [&] { call(c); });
        ++i;
    }
}

void World::Tick() {
    CallScope scope;
    // 1. Time.
    mClock->BeginFrame();
    double now = mClock->Now();
    float dt = static_cast<float>(now - mLastTime);
    mLastTime = now;
    mGameTime += dt;
    ++mFrame;
    Time::Set(dt, static_cast<float>(mGameTime), mFrame);
    RunHooks(FrameStartHooks());

    // 2. Posted work and pending requests. Requests made from here on (by
    // posted work or by a step) take their first step next frame.
    {
        auto n = mRequests.size();
        MainThreadQueue::Main().Drain();
        for (std::size_t i = 0; i < n; ++i) {
            auto op = mRequests[i];  // a step may add requests and move the vector
            if (!op->mDone && op->Step()) {
                op->mDone = true;
                op->mCompletedFrame = mFrame;
            }
        }
        std::erase_if(mRequests, [](const auto& op) { return op->mDone; });
    }

    // 3. Start, then Update: both for the components there were before Start.
    const std::size_t updates = mStepLists[StepList(Component::kUpdate)].size();
    const std::size_t n = mComponents.size();
    for (std::size_t i = 0; i < n && mUnstarted > 0; ++i) {
        Component* c = mComponents[i];
        if (c && !c->mStarted && c->mEnableCalled && !c->mDestroyPending) {
            c->mStarted = true;
            --mUnstarted;
            RunStep(*c, "Start", [&] { c->Start(); });
        }
    }
    RunPass(Component::kUpdate, updates, "Update", [](Component* c) { c->Update(); });

    // 4. Routines.
    {
        auto rn = mRoutines.size();
        for (std::size_t i = 0; i < rn; ++i) {
            auto& r = mRoutines[i];
            if (!r.handle) continue;
            if (r.owned) {
                if (!r.owner.Get()) {
                    r.handle.destroy();
                    r.handle = {};
                    continue;
                }
            }
            auto& p = r.handle.promise();
            if (p.waitFrame >= mFrame) continue;
            if (p.ready && !p.ready()) continue;
            ResumeRoutine(i);
        }
        std::erase_if(mRoutines, [](const RoutineEntry& r) { return !r.handle; });
    }

    // 5. LateUpdate, the render hooks; 6. OnGUI: both passes for the
    // components there were after the routines.
    const std::size_t lates = mStepLists[StepList(Component::kLateUpdate)].size();
    const std::size_t guis = mStepLists[StepList(Component::kGUI)].size();
    RunPass(Component::kLateUpdate, lates, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    RunHooks(RenderHooks());
    GUI::BeginFrame();
    RunPass(Component::kGUI, guis, "OnGUI", [](Component* c) { c->OnGUI(); });

    // 7. Deferred destruction.
    SweepDestroyed();
}

}  // namespace gs
