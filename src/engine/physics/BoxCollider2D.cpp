/*
 * Answers 2D queries by moving points and rays into the rectangle's own plane, where it is
 * axis-aligned around offset. PlaneToWorld supplies the matrix for OverlapPoint and Raycast, and a
 * matrix without a finite inverse means no hit. Intersect brings a 3D ray down to the same test by
 * finding where it crosses the object's depth.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/JsonFields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Slab.h"

namespace gs {

void BoxCollider2D::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Collider::ApplyFields(f, refs);
    ReadField(f, "offset", offset);
    ReadField(f, "size", size);
}

glm::mat3 BoxCollider2D::PlaneToWorld() const {
    glm::mat4 m = transform()->localToWorldMatrix();
    // x and y columns and the translation, in the xy plane.
    return glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f), glm::vec3(m[3].x, m[3].y, 1.0f));
}

bool BoxCollider2D::OverlapPoint(glm::vec2 point) const {
    glm::mat3 inv = glm::inverse(PlaneToWorld());
    if (!physics::AllFinite(inv)) return false;
    // With offset subtracted the rectangle is centred on zero, and points on its edge count as
    // inside.
    glm::vec2 p = glm::vec2(inv * glm::vec3(point, 1.0f)) - offset;
    glm::vec2 half = glm::abs(size) * 0.5f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

std::optional<RaycastHit2D> BoxCollider2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance) const {
    glm::mat3 toWorld = PlaneToWorld();
    glm::mat3 inv = glm::inverse(toWorld);
    if (!physics::AllFinite(inv)) return std::nullopt;
    glm::vec2 o = glm::vec2(inv * glm::vec3(origin, 1.0f)) - offset;
    glm::vec2 d = glm::vec2(inv * glm::vec3(direction, 0.0f));
    glm::vec2 half = glm::abs(size) * 0.5f;
    RaycastHit2D hit;
    hit.collider = const_cast<BoxCollider2D*>(this);
    // Tested first because EnterBox reports nothing for a start inside. Such a hit keeps a zero
    // normal and fraction.
    if (std::abs(o.x) <= half.x && std::abs(o.y) <= half.y) {
        hit.point = origin;
        return hit;  // starts inside: distance 0
    }
    auto entry = physics::EnterBox<2>(o, d, -half, half);
    if (!entry) return std::nullopt;
    // The cast ran relative to the centre, so offset is added back before the point goes to the
    // world.
    glm::vec2 local = o + d * entry->t + offset;
    hit.point = glm::vec2(toWorld * glm::vec3(local, 1.0f));
    hit.distance = glm::length(hit.point - origin);
    if (hit.distance > distance) return std::nullopt;
    glm::vec2 n(0.0f);
    n[entry->axis] = entry->side;
    glm::vec2 wn = glm::vec2(glm::transpose(inv) * glm::vec3(n, 0.0f));
    float len = glm::length(wn);
    hit.normal = len > 0.0f ? wn / len : glm::vec2(0.0f);
    // An unlimited cast has no length to take a fraction of and gives 0; a hit at 2.5 in a cast of
    // 10 gives 0.25.
    hit.fraction = std::isfinite(distance) && distance > 0.0f ? hit.distance / distance : 0.0f;
    return hit;
}

std::optional<RaycastHit> BoxCollider2D::Intersect(const Ray& ray, float maxDistance) {
    float z = transform()->position().z;
    if (std::abs(ray.direction.z) < 1e-12f) return std::nullopt;  // along the plane
    float t = (z - ray.origin.z) / ray.direction.z;
    // A negative t is a plane behind the origin. From z -10 with direction z 1, a plane at z 0
    // gives t 10.
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    glm::vec3 p = ray.GetPoint(t);
    if (!OverlapPoint(glm::vec2(p))) return std::nullopt;
    RaycastHit hit;
    hit.point = p;
    // Faces against the ray, so either side of the rectangle can be hit.
    hit.normal = glm::vec3(0.0f, 0.0f, ray.direction.z > 0.0f ? -1.0f : 1.0f);
    hit.distance = t;
    hit.collider = this;
    return hit;
}

}  // namespace gs
