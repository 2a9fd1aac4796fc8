#pragma once
// Ray-cast hits as scripts hold them: values that name their collider
// through a handle (nil once it is gone, or when nothing was hit), shared by
// every glue that hands out a hit.
#include <optional>
#include <tuple>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace gs::wrap {

struct Hit2D {
    RaycastHit2D hit;
    Handle<Collider> collider;
};
struct Hit3D {
    RaycastHit hit;
    Handle<Collider> collider;
};

inline Hit2D MakeHit2D(const std::optional<RaycastHit2D>& h) {
    Hit2D out;
    if (h) {
        out.hit = *h;
        out.collider = h->collider;
    }
    return out;
}

inline Hit3D MakeHit3D(const RaycastHit& h) { return {h, h.collider}; }

// What a 3D cast gives scripts: whether it hit, and the hit (nil when not).
inline std::tuple<bool, std::optional<Hit3D>> CastResult(const std::optional<RaycastHit>& h) {
    if (!h) return {false, std::nullopt};
    return {true, MakeHit3D(*h)};
}

}  // namespace gs::wrap
