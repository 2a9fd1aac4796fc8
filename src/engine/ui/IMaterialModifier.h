#pragma once
// A component that changes the material a graphic of its object draws
// with. The graphic offers its material to each such component of its
// object in component order, itself included (its own step is where the
// toolkit applies masking), each one's result going to the next.
#include <memory>

namespace gs {

class Material;

class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) = 0;
};

}  // namespace gs
