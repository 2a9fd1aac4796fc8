#pragma once
// A scene object: a name, an active flag, a transform (which holds the
// ordered children) and components. Owned by its parent's transform, or by
// the world when it is a root.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace gs {

class GameObject : public Object {
public:
    // Use World::CreateGameObject; `rect` gives the object a RectTransform.
    GameObject(std::string name, bool rect);
    ~GameObject() override;

    static constexpr std::string_view kTypeName = "GameObject";
    std::string_view TypeName() const override { return kTypeName; }

    Transform* transform() const { return mTransform.get(); }

    bool activeSelf() const { return mActive; }
    bool activeInHierarchy() const;
    // Activation calls OnEnable/OnDisable on the components that change state.
    void SetActive(bool active);

    // Adds a component of type T and, on an active object, runs its Awake and
    // OnEnable before returning.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already made component (from the component registry).
    Component* AddComponent(std::shared_ptr<Component> c) {
        Component* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    // Adds a component by its registered type name (ComponentRegistry);
    // throws std::invalid_argument for a name nothing is registered under.
    Component* AddComponent(std::string_view typeName);

    // Lookups by a predicate on components (pred(const Component&) -> bool):
    // the transform first, then the components in order; a component whose
    // Destroy has been called is no longer seen. Below an object means the
    // object and its descendants in tree order, skipping inactive objects
    // unless `includeInactive`.
    template <class P>
    Component* FindComponent(const P& pred) const {
        if (pred(static_cast<const Component&>(*mTransform))) return mTransform.get();
        for (const auto& c : mComponents)
            if (!c->mDestroyPending && pred(static_cast<const Component&>(*c))) return c.get();
        return nullptr;
    }
    template <class P>
    std::vector<Component*> FindComponents(const P& pred) const {
        std::vector<Component*> out;
        CollectOn(pred, out);
        return out;
    }
    template <class P>
    Component* FindComponentInChildren(const P& pred, bool includeInactive) const {
        Component* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.FindComponent(pred);
            return found == nullptr;
        });
        return found;
    }
    template <class P>
    std::vector<Component*> FindComponentsInChildren(const P& pred, bool includeInactive) const {
        std::vector<Component*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            go.CollectOn(pred, out);
            return true;
        });
        return out;
    }

    // The same lookups by type.
    template <class T>
    T* GetComponent() const {
        return dynamic_cast<T*>(FindComponent(IsA<T>));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return dynamic_cast<T*>(FindComponentInChildren(IsA<T>, includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : FindComponentsInChildren(IsA<T>, includeInactive)) out.push_back(dynamic_cast<T*>(c));
        return out;
    }

    // Components in order (the transform is not in this list).
    const std::vector<std::shared_ptr<Component>>& components() const { return mComponents; }

    // Whether the object survives scene loads (set on a root object).
    bool keptAcrossLoads() const { return mKeep; }

    // The tag ("Untagged" unless set; cameras tagged "MainCamera" are the
    // main camera) and the layer (0 to 31, the bit that layer masks test).
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    // Values outside 0..31 are ignored.
    void SetLayer(int layer) {
        if (layer >= 0 && layer < 32) mLayer = layer;
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::shared_ptr<Component> c);
    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class P>
    void CollectOn(const P& pred, std::vector<Component*>& out) const {
        if (pred(static_cast<const Component&>(*mTransform))) out.push_back(mTransform.get());
        for (const auto& c : mComponents)
            if (!c->mDestroyPending && pred(static_cast<const Component&>(*c))) out.push_back(c.get());
    }
    // Pre-order walk; `visit` returns false to stop.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (const auto& child : mTransform->mChildren) {
            if (!includeInactive && !child->mActive) continue;
            if (!child->Walk(includeInactive, visit)) return false;
        }
        return true;
    }

    std::shared_ptr<Transform> mTransform;
    std::vector<std::shared_ptr<Component>> mComponents;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActive = true;
    bool mKeep = false;
    bool mDestroyPending = false;
    bool mTearingDown = false;  // OnDisable/OnDestroy under way or done
    bool mInWorld = false;  // lifecycle steps run only for objects in the world
};

}  // namespace gs
