#pragma once
// The physics queries: rays against the enabled colliders of active
// objects whose layer the mask takes. 3D casts meet box colliders, and 2D
// colliders as flat shapes at their depth (GetRayIntersection); 2D casts
// stay in the xy plane and meet 2D colliders only.
#include <glm/glm.hpp>

#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace gs {

class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest box collider the ray enters within `maxDistance`.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = DefaultRaycastLayers);
    // Every one, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
};

class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = Physics::DefaultRaycastLayers;

    // The first 2D collider along the cast (one the origin lies in first,
    // at distance 0).
    static std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction,
                                               float distance = Physics::kInfinity,
                                               int layerMask = DefaultRaycastLayers);
    // The first 2D collider a 3D ray meets.
    static std::optional<RaycastHit> GetRayIntersection(const Ray& ray, float distance = Physics::kInfinity,
                                                        int layerMask = DefaultRaycastLayers);
    // The first 2D collider holding the point.
    static class Collider* OverlapPoint(glm::vec2 point, int layerMask = DefaultRaycastLayers);
};

}  // namespace gs
