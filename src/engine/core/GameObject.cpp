/*
 * Builds an object with its transform, works out whether it is active, and attaches components. A
 * change of the active flag is stored first and then passed to the world, if the object is in it.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace gs {

GameObject::GameObject(std::string name, bool rect) : Object(std::move(name)) {
    if (rect) {
        mTransform = std::make_shared<RectTransform>();
    } else {
        mTransform = std::make_shared<Transform>();
    }
    // The transform is a component but is not in mComponents, so its owner is set here rather than
    // in Attach.
    mTransform->mGameObject = this;
}

GameObject::~GameObject() {
    // Children go first so that their transforms never see a dead parent.
    mTransform->mChildren.clear();
}

bool GameObject::activeInHierarchy() const {
    // Climbs the parent transforms to the root; one inactive ancestor is enough for false.
    for (const GameObject* go = this; go; go = go->mTransform->mParent ? go->mTransform->mParent->mGameObject : nullptr) {
        if (!go->mActive) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (mActive == active) return;
    mActive = active;
    if (mInWorld) World::Main().RefreshEnabled(this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    std::shared_ptr<Component> c = ComponentRegistry::Create(typeName);
    if (!c) throw std::invalid_argument("no component type named '" + std::string(typeName) + "'");
    return AddComponent(std::move(c));
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->mGameObject = this;
    Component* raw = c.get();
    // The object takes ownership before the world is handed the raw pointer.
    mComponents.push_back(std::move(c));
    // Tested before mInWorld: when IsDying holds, the component goes to Stillborn and is neither
    // registered nor refreshed.
    if (World::IsDying(this)) {
        World::Stillborn(raw);
    } else if (mInWorld) {
        World::Main().Register(raw);
        World::Main().RefreshEnabled(this);
    }
}

}  // namespace gs
