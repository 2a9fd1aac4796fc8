/*
 * Finds the parts a ray passes through by moving the ray into each part's local space, where the
 * part is a rectangle in the plane z = 0. All hits are gathered and sorted before they are cut to
 * the caller's size, so a small buffer gets the nearest ones rather than the first found.
 */
#include "engine/rig/CubismRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycastable.h"

namespace gs {

int CubismRaycaster::Raycast(const Ray& ray, std::vector<CubismRaycastHit>& results, float maxDistance) const {
    // The size of results is the capacity: it is not resized, and entries past the returned count
    // keep their old contents.
    if (results.empty() || !gameObject() || glm::dot(ray.direction, ray.direction) == 0.0f) return 0;
    if (std::isnan(maxDistance)) return 0;
    std::vector<CubismRaycastHit> hits;
    for (CubismRaycastable* r : gameObject()->GetComponentsInChildren<CubismRaycastable>()) {
        auto* part = r->gameObject()->GetComponent<CubismDrawable>();
        if (!part || !r->IsActiveAndEnabled()) continue;
        glm::mat4 toWorld = part->transform()->localToWorldMatrix();
        glm::mat4 toLocal = glm::inverse(toWorld);
        glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
        glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
        // Solves o.z + t * d.z = 0: with o.z = -10 and d.z = 2, t is 5.
        float t = std::abs(d.z) < 1e-12f ? -1.0f : -o.z / d.z;  // a ray along the part's plane misses it
        // The negated test also drops a NaN t, which t < 0 would let through.
        if (!(t >= 0.0f) || !std::isfinite(t)) continue;          // behind the ray, or a part scaled to nothing
        glm::vec3 local = o + d * t;
        glm::vec4 rc = part->rect;
        if (!(local.x >= rc.x && local.x <= rc.x + rc.z && local.y >= rc.y && local.y <= rc.y + rc.w)) continue;
        CubismRaycastHit hit;
        hit.Drawable = part;
        hit.LocalPosition = local;
        hit.WorldPosition = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        // Measured in world space, since t counts lengths of ray.direction, which need not be 1.
        hit.Distance = glm::length(hit.WorldPosition - ray.origin);
        if (hit.Distance > maxDistance) continue;
        hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.Drawable->drawOrder > b.Drawable->drawOrder;
    });
    int n = static_cast<int>(std::min(hits.size(), results.size()));
    std::copy_n(hits.begin(), n, results.begin());
    return n;
}

}  // namespace gs
