#pragma once
// Casts rays against the raycastable drawable parts of the character it
// sits on (its object and everything below it, active ones): a part is hit
// where the ray meets its plane inside its rectangle. Hits come nearest
// first; parts at the same distance, the one drawn on top first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace gs {

class CubismDrawable;

struct CubismRaycastHit {
    CubismDrawable* Drawable = nullptr;
    float Distance = 0.0f;
    glm::vec3 WorldPosition{0.0f};
    glm::vec3 LocalPosition{0.0f};
};

class CubismRaycaster : public Component {
public:
    static constexpr std::string_view kTypeName = "CubismRaycaster";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    // Fills `results` with up to its size of hits within `maxDistance`
    // (infinite for none); returns how many.
    int Raycast(const Ray& ray, std::vector<CubismRaycastHit>& results, float maxDistance) const;
};

}  // namespace gs
