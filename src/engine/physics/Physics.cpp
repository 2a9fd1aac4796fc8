/*
 * Runs each query over the enabled colliders of one type that pass the layer mask. The shapes do
 * their own geometry and apply the distance limit; the code here checks the input, then sorts the
 * hits or keeps the nearest. Bad input gives an empty result, not an error.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"

namespace gs {

namespace {
// Colliders a query may see; a copy, so nothing a query calls can move it.
template <class T>
std::vector<T*> Candidates(int layerMask) {
    std::vector<T*> out;
    for (Collider* c : Collider::enabledColliders())
        if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyPending() && c->IsActiveAndEnabled() && c->InMask(layerMask))
            out.push_back(t);
    return out;
}

// A zero direction fails, and so does one holding NaN, since the comparison is then false.
bool UsableRay(const Ray& ray) { return glm::dot(ray.direction, ray.direction) > 0.0f; }
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // Written as a negated >= so that a NaN distance is refused along with negative ones.
    if (!UsableRay(ray) || !(maxDistance >= 0.0f)) return hits;
    for (BoxCollider* box : Candidates<BoxCollider>(layerMask))
        if (auto hit = box->Raycast(ray, maxDistance)) hits.push_back(*hit);
    // Stable, so boxes hit at equal distance stay in the order they were enabled.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit2D> Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(distance >= 0.0f)) return std::nullopt;
    // Makes distance count in world units: (3, 4) has length 5 and becomes (0.6, 0.8).
    direction /= len;
    std::optional<RaycastHit2D> best;
    // The strict < keeps the earlier enabled box on a tie, such as two boxes that both hold the
    // origin at distance 0.
    for (BoxCollider2D* box : Candidates<BoxCollider2D>(layerMask))
        if (auto hit = box->Raycast(origin, direction, distance); hit && (!best || hit->distance < best->distance))
            best = hit;
    return best;
}

std::optional<RaycastHit> Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    if (!UsableRay(ray) || !(distance >= 0.0f)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (BoxCollider2D* box : Candidates<BoxCollider2D>(layerMask))
        if (auto hit = box->Intersect(ray, distance); hit && (!best || hit->distance < best->distance)) best = hit;
    return best;
}

Collider* Physics2D::OverlapPoint(glm::vec2 point, int layerMask) {
    // Where rectangles overlap, the one enabled first wins; depth plays no part.
    for (BoxCollider2D* box : Candidates<BoxCollider2D>(layerMask))
        if (box->OverlapPoint(point)) return box;
    return nullptr;
}

}  // namespace gs
