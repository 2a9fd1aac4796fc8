#pragma once
// Ray-cast hits as scripts hold them: values that name their collider
// weakly (the collider reads as nil once it is gone, or when nothing was
// hit), shared by every glue that hands out a hit.
#include <memory>
#include <optional>
#include <tuple>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace gs::wrap {

struct Hit2D {
    RaycastHit2D hit;
    std::weak_ptr<Object> collider;
};
struct Hit3D {
    RaycastHit hit;
    std::weak_ptr<Object> collider;
};

inline Hit2D MakeHit2D(const std::optional<RaycastHit2D>& h) {
    Hit2D out;
    if (h) {
        out.hit = *h;
        if (h->collider) out.collider = h->collider->weak_from_this();
    }
    return out;
}

inline Hit3D MakeHit3D(const RaycastHit& h) {
    Hit3D out{h, {}};
    if (h.collider) out.collider = h.collider->weak_from_this();
    return out;
}

inline Collider* Alive(const std::weak_ptr<Object>& w) {
    auto p = w.lock();
    return p && !p->IsDestroyed() ? dynamic_cast<Collider*>(p.get()) : nullptr;
}

// What a 3D cast gives scripts: whether it hit, and the hit (nil when not).
inline std::tuple<bool, std::optional<Hit3D>> CastResult(const std::optional<RaycastHit>& h) {
    if (!h) return {false, std::nullopt};
    return {true, MakeHit3D(*h)};
}

}  // namespace gs::wrap
