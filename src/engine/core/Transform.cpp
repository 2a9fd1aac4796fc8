/*
 * Keeps a tree in which a parent's list owns the child objects and each child points back through
 * mParent; objects without a parent sit in the main world's root list. World position, rotation
 * and scale are not stored but worked out up the parent chain at each call, so a change to a
 * parent shows at once in everything below it. The world setters convert the other way, into local
 * values. SetParent makes its checks before it touches either list, so a refused move leaves the
 * tree as it was.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/EulerAngles.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"

namespace gs {

void Transform::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "localPosition", localPosition);
    ReadField(f, "localScale", localScale);
    glm::vec3 euler;
    // euler starts without a value, so it is used only when ReadField reports that it filled it.
    if (ReadField(f, "localEulerAngles", euler)) SetLocalEulerAngles(euler);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return mChildren[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& list = mParent ? mParent->mChildren : World::Main().Roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    // An object found in neither kind of list also gives 0, the same answer as for a first
    // sibling.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = mParent ? mParent->mChildren : World::Main().mRoots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g.get() == gameObject(); });
    if (it == list.end()) return;
    // This copy keeps the object alive while the list has no entry for it.
    auto self = *it;
    list.erase(it);
    // The index counts the list without this object: in A, B, C, moving A to 2 gives B, C, A.
    // Larger values end up last too, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::CheckDepth(const Transform* parent, const Transform& subtree) {
    int above = 0;
    for (const Transform* p = parent; p; p = p->mParent) ++above;
    // The subtree's height, walked without recursion and given up on as soon
    // as it is too tall.
    std::vector<std::pair<const Transform*, int>> todo{{&subtree, 1}};
    while (!todo.empty()) {
        auto [t, level] = todo.back();
        todo.pop_back();
        // With 1020 levels above, a subtree 4 tall just fits at 1024, and one 5 tall throws.
        if (above + level > kMaxDepth)
            throw HierarchyDepthError("the hierarchy would be deeper than " + std::to_string(kMaxDepth) + " levels");
        for (const auto& child : t->mChildren) todo.emplace_back(child->transform(), level + 1);
    }
}

void Transform::SetParent(Transform* parent) {
    if (parent == mParent) return;
    // Nothing moves out of, or into, a tree that is being torn down.
    if (World::IsDying(gameObject()) || (parent && World::IsDying(parent->gameObject()))) return;
    for (Transform* p = parent; p; p = p->mParent)
        if (p == this) return;  // would make a cycle
    CheckDepth(parent, *this);
    // Holds the object through the move, as Detach takes it out of the list that owned it.
    auto self = std::static_pointer_cast<GameObject>(gameObject()->shared_from_this());
    World::Main().Detach(gameObject());
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(self);
    } else {
        World::Main().mRoots.push_back(self);
    }
    // The new parent may differ in being active, so this comes after the links are set. It can run
    // Awake, OnEnable or OnDisable on the whole subtree.
    if (gameObject()->mInWorld) World::Main().RefreshEnabled(gameObject());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        SetParent(parent);
        return;
    }
    // Read before the move, because all three depend on the current parent chain.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    SetParent(parent);
    if (mParent != parent) return;  // refused: it would have made a cycle
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local 3. Where
    // the parent's scale is 0 no local value could restore it, so that axis keeps the one it has.
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
        if (ps[i] != 0.0f) localScale[i] = worldScale[i] / ps[i];
}

Transform* Transform::root() const {
    const Transform* r = this;
    while (r->mParent) r = r->mParent;
    return const_cast<Transform*>(r);
}

bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == parent) return true;
    return false;
}

// Goes down one name at a time, taking the first child that matches and never going back to try a
// later one of the same name. An empty path gives this transform, and a trailing slash is ignored,
// so "a/" finds the same as "a".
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

// Applied right to left: scale, then rotation, then the move to LocalOrigin, then the parents'
// matrices. LocalOrigin is virtual, so a derived class can place its origin by other means than
// localPosition.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), LocalOrigin()) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return mParent ? mParent->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalOrigin(mParent ? mParent->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const { return mParent ? mParent->rotation() * localRotation : localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    // Undoes the parent's rotation on the left, so that rotation(), which multiplies it back on
    // there, returns world.
    localRotation = mParent ? glm::inverse(mParent->rotation()) * world : world;
}

// A plain product per axis that leaves rotations out, so it can't show the skew of a rotated child
// under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return mParent ? mParent->lossyScale() * localScale : localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = QuatFromEuler(degrees); }

// The step is turned but not scaled: with a localScale of 2, a d of length 1 still moves the
// origin by 1 in the parent's space.
void Transform::Translate(const glm::vec3& d) { SetLocalOrigin(LocalOrigin() + localRotation * d); }
// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& degrees) { localRotation = localRotation * QuatFromEuler(degrees); }

}  // namespace gs
