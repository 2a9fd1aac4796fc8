#pragma once
// Marks a drawable part as one the character's ray caster can hit.
#include "engine/core/Component.h"

namespace gs {

class CubismRaycastable : public Component {
public:
    enum class Precision { BoundingBox = 0, Triangles = 1 };
    static constexpr std::string_view kTypeName = "CubismRaycastable";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Headless, both precisions test the part's rectangle.
    Precision precision = Precision::BoundingBox;
};

}  // namespace gs
