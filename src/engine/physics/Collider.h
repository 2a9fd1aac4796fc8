#pragma once
// A shape the physics queries can hit. Enabled colliders of active objects
// are the ones queries see; an object's layer decides which layer masks
// take it.
#include <vector>

#include "engine/core/Component.h"

namespace gs {

class Collider : public Component {
public:
    static constexpr std::string_view kTypeName = "Collider";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void OnEnable() override;
    void OnDisable() override;
    // Fields: isTrigger.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool isTrigger = false;

    // Enabled colliders, in the order they were enabled.
    static const std::vector<Collider*>& enabledColliders();
    // Whether the layer mask `mask` takes this collider's object.
    bool InMask(int mask) const;
};

}  // namespace gs
