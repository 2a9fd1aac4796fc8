/*
 * Casts a ray by taking it into the box's local space, where the box is axis-aligned and EnterBox
 * applies, then carries the point and normal back to the world.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/JsonFields.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Slab.h"

namespace gs {

void BoxCollider::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Collider::ApplyFields(f, refs);
    ReadField(f, "center", center);
    ReadField(f, "size", size);
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) {
    glm::mat4 toWorld = transform()->localToWorldMatrix();
    glm::mat4 toLocal = glm::inverse(toWorld);
    if (!physics::AllFinite(toLocal)) return std::nullopt;  // scaled to nothing
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // The absolute size keeps lo below hi for a negative size as well.
    glm::vec3 lo = center - glm::abs(size) * 0.5f, hi = center + glm::abs(size) * 0.5f;
    auto entry = physics::EnterBox<3>(o, d, lo, hi);
    if (!entry) return std::nullopt;
    glm::vec3 localPoint = o + d * entry->t;
    RaycastHit hit;
    hit.point = glm::vec3(toWorld * glm::vec4(localPoint, 1.0f));
    // Measured between world points, so neither the object's scale nor the direction's length
    // distorts the limit.
    hit.distance = glm::length(hit.point - ray.origin);
    if (hit.distance > maxDistance) return std::nullopt;
    glm::vec3 n(0.0f);
    n[entry->axis] = entry->side;
    // Normals go through the inverse transpose; under uneven scale the plain matrix would tilt
    // them off the face.
    glm::vec3 wn = glm::transpose(glm::mat3(toLocal)) * n;
    hit.normal = Ray::Normalized(wn);
    hit.collider = this;
    return hit;
}

}  // namespace gs
