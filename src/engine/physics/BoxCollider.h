#pragma once
// A box in the object's local space: `size` around `center`; it turns and
// scales with the object.
#include <glm/glm.hpp>

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace gs {

class BoxCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: center, size ([x, y, z]), isTrigger.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Where `ray` enters the box within `maxDistance`; nothing for a ray
    // that starts inside it or misses.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);
};

}  // namespace gs
