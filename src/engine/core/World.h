#pragma once
// The world: the scene's root objects, the objects kept across scene loads,
// the frame loop and its schedulers (per-frame component steps, routines,
// pending requests, deferred destruction).
//
// One frame (Tick):
//   1. time advances from the clock;
//   2. work posted to the main-thread queue runs; pending requests step;
//   3. Start for components not yet started, then Update;
//   4. routines whose wait is over resume;
//   5. LateUpdate; 6. the OnGUI pass (labels are recorded, not drawn);
//   7. objects destroyed during the frame are torn down.
// Components added during a step get their first per-frame call in the next
// frame; destruction is marked during the frame and swept at its end.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace gs {

class AsyncOperation;
class Component;
class GameObject;
class Transform;

class World {
public:
    // The process-wide world.
    static World& Main();
    // Tests only: tears the world down (destroying every object with its
    // lifecycle calls) and starts a fresh one with a fixed-step clock.
    static void ResetForTests(double step = 1.0 / 60.0);

    World();
    ~World();

    void SetClock(std::unique_ptr<Clock> clock);
    Clock& GetClock() { return *mClock; }

    // A new active root object (or a child of `parent`).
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
    // Destroys now, with OnDisable/OnDestroy calls.
    void DestroyImmediate(Object* obj);

    // Keeps a root object (and its children) when another scene loads.
    void DontDestroyOnLoad(GameObject* go);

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

    struct RoutineEntry {
        Routine::Handle handle;
        std::weak_ptr<Object> owner;
        bool owned = false;
        Component* ownerRaw = nullptr;
    };

    // A started, enabled component not itself marked for destruction (an
    // object marked for destruction still gets this frame's calls).
    static bool Steps(const Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    void Awaken(GameObject* go);  // Awake/OnEnable for a new subtree
    void Teardown(GameObject* go);
    void TeardownComponent(Component* c);
    void RefreshEnabled(GameObject* go);
    void ResumeRoutine(std::size_t index);
    void SweepDestroyed();
    void Detach(GameObject* go);

    std::unique_ptr<Clock> mClock;
    double mStartTime = -1.0;
    double mLastTime = 0.0;
    double mGameTime = 0.0;
    long long mFrame = 0;
    bool mPaused = false;

    std::vector<std::shared_ptr<GameObject>> mRoots;
    std::vector<Component*> mComponents;  // per-frame list; holes are nullptr
    bool mHoles = false;
    std::vector<std::shared_ptr<Object>> mPendingDestroy;
    std::vector<std::shared_ptr<AsyncOperation>> mRequests;
    std::vector<RoutineEntry> mRoutines;
    std::vector<Routine::Handle> mRunning;  // routines inside a step, outermost first
    Component* mCurrentOwner = nullptr;
};

}  // namespace gs
