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

    // First component of type T on this object (the transform included).
    template <class T>
    T* GetComponent() const {
        if (auto* t = dynamic_cast<T*>(mTransform.get())) return t;
        for (const auto& c : mComponents) {
            if (c->mDestroyPending) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // First component of type T on this object or below it, in tree order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Every component of type T on this object and below it, in tree order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            if (auto* t = dynamic_cast<T*>(go.mTransform.get())) out.push_back(t);
            for (const auto& c : go.mComponents)
                if (!c->mDestroyPending)
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }

    // Components in order (the transform is not in this list).
    const std::vector<std::shared_ptr<Component>>& components() const { return mComponents; }

    // Whether the object survives scene loads (set on a root object).
    bool keptAcrossLoads() const { return mKeep; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::shared_ptr<Component> c);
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
    bool mActive = true;
    bool mKeep = false;
    bool mDestroyPending = false;
    bool mTearingDown = false;  // OnDisable/OnDestroy under way or done
    bool mInWorld = false;  // lifecycle steps run only for objects in the world
};

}  // namespace gs
