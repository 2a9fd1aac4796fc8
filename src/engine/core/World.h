#pragma once
// The world: the scene's root objects, the objects kept across scene loads,
// the frame loop and its schedulers (per-frame component steps, routines,
// pending requests, deferred destruction).
//
// One frame (Tick):
//   1. time advances from the clock; the frame-start hooks run (the input
//      state rolls over and takes this frame's input there);
//   2. work posted to the main-thread queue runs; pending requests step;
//   3. Start for components not yet started, then Update;
//   4. routines whose wait is over resume;
//   5. LateUpdate; then the render hooks (where the engine would draw:
//      cameras record their full-screen passes);
//   6. the OnGUI pass (labels are recorded, not drawn);
//   7. objects destroyed during the frame are torn down.
// Components added during a step get their first per-frame call in the next
// frame; destruction is marked during the frame and swept at its end.
//
// Destroying from inside a callback. Engine code that calls out (a lifecycle
// step, a routine step, an event handler, posted work) holds raw pointers to
// the object it is working on, and the callee may destroy that object at once.
// So every engine entry point opens a CallScope: an object torn down while one
// is open gets its OnDisable/OnDestroy at once and reads as destroyed, but its
// memory is released only when the outermost scope closes. After each call out
// the engine checks what it holds (IsDestroyed, IsDestroyPending) and stops
// working on it. Tear-down never starts twice on one object, and a step that
// has run (Awake, Start, OnDestroy) never runs again on it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace gs {

class AsyncOperation;
class Component;
class GameObject;
class Transform;

class World {
public:
    // See "Destroying from inside a callback" above. Opened on the main world.
    class CallScope {
    public:
        CallScope();
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        World* mWorld;
    };

    // The process-wide world.
    static World& Main();
    // Tests only: tears the world down (destroying every object with its
    // lifecycle calls) and starts a fresh one with a fixed-step clock.
    static void ResetForTests(double step = 1.0 / 60.0);

    World();
    ~World();

    // Where the failures the engine catches go: a step or a routine that
    // threw, a scene that does not load. The engine console by default; the
    // shell's log takes them once it exists.
    using FailureSink = std::function<void(const std::string&)>;
    static void SetFailureSink(FailureSink sink);
    static void ReportFailure(const std::string& text);

    // Process-wide: `hook` runs at the start of every frame of every world,
    // right after time advances and before anything else sees the frame.
    // Kept across ResetForTests.
    static void AddFrameStartHook(std::function<void()> hook);
    // Process-wide: `hook` runs in every frame after LateUpdate, before OnGUI.
    // Kept across ResetForTests.
    static void AddRenderHook(std::function<void()> hook);

    void SetClock(std::unique_ptr<Clock> clock);
    Clock& GetClock() { return *mClock; }

    // A new active root object (or a child of `parent`). Under a parent that
    // is being torn down it is made destroyed.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr, bool rect = false);

    // Building a tree outside the world (scene and template instantiation):
    // detached objects get no lifecycle calls until Adopt puts the tree in the
    // world, which then runs Awake and OnEnable through it in tree order.
    static std::shared_ptr<GameObject> NewDetached(std::string name, bool rect);
    static void AttachDetachedChild(GameObject* parent, std::shared_ptr<GameObject> child);
    GameObject* Adopt(std::shared_ptr<GameObject> root, Transform* parent = nullptr);

    // Destroys a GameObject (with its children) or a component at the end of
    // the frame. Idempotent.
    void Destroy(Object* obj);
    // As Destroy, once `seconds` of game time have passed (at once for 0 or
    // less); nothing happens if the object is gone by then.
    void Destroy(Object* obj, double seconds);
    // Destroys now, with OnDisable/OnDestroy calls.
    void DestroyImmediate(Object* obj);

    // Keeps the root of an object (a component's: its object's root) and its
    // children when another scene loads.
    void DontDestroyOnLoad(Object* obj);

    // The first active object with this name, searching the roots and their
    // children in tree order.
    GameObject* Find(std::string_view name) const;
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return mRoots; }

    // Destroys every root not kept across loads, immediately.
    void UnloadSceneObjects();

    // Runs one frame.
    void Tick();
    long long FrameCount() const { return mFrame; }

    // Application pause/resume reaches every active component.
    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }

    // Tears down every object (at quit): OnDisable and OnDestroy run.
    void DestroyAll();

    // Lets the world step `op` once per frame until done.
    void Track(std::shared_ptr<AsyncOperation> op);

    // Starts a routine owned by `owner` (nullptr: owned by nobody, runs to
    // its end). The first step runs inside this call.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    std::size_t RoutineCount() const { return mRoutines.size(); }

    // For awaiters: the routine currently running (its owner starts children).
    Component* CurrentRoutineOwner() const { return mCurrentOwner; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class UpdateRun;

    struct RoutineEntry {
        Routine::Handle handle;
        Handle<Component> owner;
        bool owned = false;
        Component* ownerRaw = nullptr;
    };

    // A started, enabled component that has the per-frame `step` and is not
    // itself marked for destruction (an object marked for destruction still
    // gets this frame's calls).
    static bool Runs(const Component* c, unsigned step);
    // The index of `step` (one of Component's StepFlags) in mStepLists.
    static std::size_t StepList(unsigned step);
    // Runs `step` on every component of its list that Runs(), up to the `n`
    // it had when the pass began.
    template <class Call>
    void RunPass(unsigned step, std::size_t n, const char* name, Call call);
    void Register(Component* c);
    void Unregister(Component* c);
    void Awaken(GameObject* go);  // Awake/OnEnable for a new subtree
    void Teardown(GameObject* go);
    void TeardownComponent(Component* c);
    void RefreshEnabled(GameObject* go);
    void RefreshTree(GameObject* go);
    void ResumeRoutine(std::size_t index);
    void SweepDestroyed();
    // Takes `go` out of its parent's children (or the roots) and hands back
    // the owner that held it.
    std::shared_ptr<GameObject> Detach(GameObject* go);
    // Tears `go` down and keeps its memory until the outermost scope closes.
    void DestroyTree(GameObject* go);
    // Being torn down, or destroyed: nothing new may join it.
    static bool IsDying(const GameObject* go);
    // A component added to an object being torn down: destroyed from the start.
    static void Stillborn(Component* c);
    void ReleaseRetired();

    std::unique_ptr<Clock> mClock;
    double mStartTime = -1.0;
    double mLastTime = 0.0;
    double mGameTime = 0.0;
    long long mFrame = 0;
    bool mPaused = false;

    std::vector<std::shared_ptr<GameObject>> mRoots;
    // The per-frame lists, in the order the components entered the world;
    // holes (nullptr) are closed at the end of the frame. Every component,
    // for Start and pause; then only those with each step (StepList), so
    // that a pass touches no component that takes no part in it: at a
    // thousand objects, reading each one's flags is what a pass costs.
    std::vector<Component*> mComponents;
    std::array<std::vector<Component*>, 3> mStepLists;
    bool mHoles = false;
    int mUnstarted = 0;  // in the world, Start not yet run: the Start pass runs while there are any
    std::vector<std::shared_ptr<Object>> mPendingDestroy;
    int mScopeDepth = 0;
    std::vector<std::shared_ptr<Object>> mRetired;  // destroyed, freed when the outermost scope closes
    std::vector<std::shared_ptr<AsyncOperation>> mRequests;
    std::vector<RoutineEntry> mRoutines;
    std::vector<Routine::Handle> mRunning;  // routines inside a step, outermost first
    Component* mCurrentOwner = nullptr;
};

}  // namespace gs
