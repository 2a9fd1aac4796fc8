#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"

namespace gs {

void Transform::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "localPosition", localPosition);
    ReadField(f, "localScale", localScale);
    glm::vec3 euler;
    if (ReadField(f, "localEulerAngles", euler)) localRotation = glm::quat(glm::radians(euler));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return mChildren[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& list = mParent ? mParent->mChildren : World::Main().Roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = mParent ? mParent->mChildren : World::Main().mRoots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g.get() == gameObject(); });
    if (it == list.end()) return;
    auto self = *it;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::CheckDepth(const Transform* parent, const Transform& subtree, std::string_view operation) {
    int above = 0;
    for (const Transform* p = parent; p; p = p->mParent) ++above;
    // The subtree's height, walked without recursion and given up on as soon
    // as it is too tall.
    std::vector<std::pair<const Transform*, int>> todo{{&subtree, 1}};
    while (!todo.empty()) {
        auto [t, level] = todo.back();
        todo.pop_back();
        if (above + level > kMaxDepth)
            throw HierarchyDepthError(std::string(operation) + ": the hierarchy would be deeper than " +
                                      std::to_string(kMaxDepth) + " levels");
        for (const auto& child : t->mChildren) todo.emplace_back(child->transform(), level + 1);
    }
}

void Transform::SetParent(Transform* parent) {
    if (parent == mParent) return;
    // Nothing moves out of, or into, a tree that is being torn down.
    if (World::IsDying(gameObject()) || (parent && World::IsDying(parent->gameObject()))) return;
    for (Transform* p = parent; p; p = p->mParent)
        if (p == this) return;  // would make a cycle
    CheckDepth(parent, *this, "SetParent");
    auto self = std::static_pointer_cast<GameObject>(gameObject()->shared_from_this());
    World::Main().Detach(gameObject());
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(self);
    } else {
        World::Main().mRoots.push_back(self);
    }
    if (gameObject()->mInWorld) World::Main().RefreshEnabled(gameObject());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : cur->mChildren) {
            if (child->GetName() == name) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return mParent ? mParent->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = mParent ? mParent->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const { return mParent ? mParent->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    localRotation = mParent ? glm::inverse(mParent->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const { return mParent ? mParent->lossyScale() * localScale : localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

}  // namespace gs
