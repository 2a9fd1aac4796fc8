#pragma once
// Position, rotation and scale of a GameObject, and its place in the
// hierarchy. The transform owns the child objects, in order.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace gs {

class HierarchyDepthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Transform : public Component {
public:
    static constexpr std::string_view kTypeName = "Transform";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    // Most objects on a path from a root to a leaf. The engine's walks over
    // the hierarchy (activation, teardown, world matrices) recurse once per
    // level, so a deeper tree is refused wherever it would be made.
    static constexpr int kMaxDepth = 1024;
    // Throws HierarchyDepthError when `subtree` placed under `parent` would
    // make a path longer than kMaxDepth.
    static void CheckDepth(const Transform* parent, const Transform& subtree);

    Transform* parent() const { return mParent; }
    // Moves this object under `parent` (nullptr: to the scene root), at the end
    // of its new parent's children. A move under itself or a descendant is
    // ignored; one that would make the tree too deep throws
    // HierarchyDepthError and changes nothing.
    void SetParent(Transform* parent);
    // As SetParent; with `worldPositionStays` the world position, rotation
    // and scale stay as they were (the scale as far as the new parent's
    // allows), otherwise the local ones do.
    void SetParent(Transform* parent, bool worldPositionStays);
    // The top of this object's hierarchy (itself for a root).
    Transform* root() const;
    // Whether `parent` is this transform or one above it.
    bool IsChildOf(const Transform* parent) const;

    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The descendant at the "/"-separated `path` of child names, or nullptr.
    Transform* Find(std::string_view path) const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Directions are rotated only (neither scaled nor moved).
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // The world directions of the local x, y and z axes.
    glm::vec3 right() const { return TransformDirection({1.0f, 0.0f, 0.0f}); }
    glm::vec3 up() const { return TransformDirection({0.0f, 1.0f, 0.0f}); }
    glm::vec3 forward() const { return TransformDirection({0.0f, 0.0f, 1.0f}); }

    // Rotations as Euler angles in degrees (EulerAngles.h for the order).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // Moves by `d` and turns by `degrees`, both in this transform's own space.
    void Translate(const glm::vec3& d);
    void Rotate(const glm::vec3& degrees);

    // Where this transform's origin sits in its parent's space (see
    // RectTransform for rectangles laid out in a parent's), and setting it
    // from a point there.
    virtual glm::vec3 LocalOrigin() const { return localPosition; }
    virtual void SetLocalOrigin(const glm::vec3& p) { localPosition = p; }

private:
    friend class GameObject;
    friend class World;
    Transform* mParent = nullptr;
    std::vector<std::shared_ptr<GameObject>> mChildren;
};

}  // namespace gs
