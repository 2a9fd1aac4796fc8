#pragma once
// A component lives on one GameObject, which owns it. The world calls its
// lifecycle steps in the usual engine order: Awake at creation, OnEnable when
// it becomes active and enabled, Start before its first Update, Update every
// frame, LateUpdate after every frame's updates, OnGUI in the immediate-mode
// pass, OnDisable, and OnDestroy at destruction; OnApplicationPause on pause
// and resume of the application.
//
// Each concrete component names itself once, in kTypeName: documents, the
// component registry (ComponentRegistry::Register<T>()) and the script
// surface all take that name, and TypeName() returns it.
#include <nlohmann/json_fwd.hpp>

#include <string_view>

#include "engine/core/Object.h"

namespace gs {

class GameObject;
class Transform;
class Routine;
class ObjectResolver;
class UpdateRunner;

class Component : public Object {
public:
    Component();
    ~Component() override;

    static constexpr std::string_view kTypeName = "Component";
    std::string_view TypeName() const override { return kTypeName; }

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;

    // Enabled flag of this component; changing it calls OnEnable/OnDisable
    // when the object is active in the hierarchy.
    bool GetEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Destroy was called and the end of the frame has not yet torn it down;
    // component lookups on its object no longer find it.
    bool IsDestroyPending() const { return mDestroyPending; }

    // Starts a routine owned by this component: its first step runs now; each
    // later step in a later frame, when what it waits for has completed. The
    // routine ends early, without running further, when this component is
    // destroyed.
    void StartCoroutine(Routine routine);
    // Ends every routine this component owns.
    void StopAllCoroutines();

    // Sets fields from a scene or template document; `refs` resolves object
    // references of that document. Unknown fields are ignored.
    virtual void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs);

    // Runs the operation `name` that a template binds to an event (a
    // button's click, see OperationCall); false when this component has no
    // operation of that name.
    virtual bool InvokeOperation(std::string_view /*name*/) { return false; }

    // Lifecycle steps, overridden by concrete components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Which per-frame steps the component has (Update, LateUpdate, OnGUI):
    // the world calls only those. Read once, when the component enters the
    // world; a component that overrides a step must list it here.
    enum StepFlags : unsigned { kUpdate = 1, kLateUpdate = 2, kGUI = 4 };
    virtual unsigned Steps() const { return kUpdate | kLateUpdate | kGUI; }
    // A runner for the Update of many components of this kind at a time
    // (see UpdateRunner); nullptr: the world calls Update() of each. Read
    // once, with Steps().
    virtual UpdateRunner* Runner() const { return nullptr; }

private:
    friend class GameObject;
    friend class World;
    friend class UpdateRun;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnableCalled = false;  // OnEnable ran and OnDisable is owed
    bool mDestroyPending = false;
    bool mTearingDown = false;  // OnDisable/OnDestroy under way or done
    unsigned mSteps = 0;  // Steps(), read when it entered the world
    UpdateRunner* mRunner = nullptr;  // Runner(), read with Steps()
    int mSlot = -1;       // index in the world's list of every component
    int mStepSlots[3] = {-1, -1, -1};  // index in its list of each step it has
};

}  // namespace gs
