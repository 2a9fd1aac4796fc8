#pragma once
// A rectangle in the object's plane (its local x and y): `size` around
// `offset`; it turns and scales with the object. Seen from 3D it is a flat
// shape at the object's depth.
#include <glm/glm.hpp>

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace gs {

class BoxCollider2D : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider2D";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: offset, size ([x, y]), isTrigger.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f};

    // Whether the world point (x, y) lies in the rectangle.
    bool OverlapPoint(glm::vec2 point) const;
    // A 2D cast in the xy plane from `origin` along `direction` (a unit
    // vector) for `distance`: distance 0 when it starts inside.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance) const;
    // Where a 3D ray meets the rectangle's plane inside it, within
    // `maxDistance`; the distance is along the ray.
    std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance);

private:
    // The object's matrix flattened to its plane, and its inverse.
    glm::mat3 PlaneToWorld() const;
};

}  // namespace gs
