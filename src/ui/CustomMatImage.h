#pragma once
// An image that draws with a material of its own, made once from the
// first material it is asked for (the toolkit's modification of it, for
// masking), so that keywords and values set on it (a grey look) reach this
// image alone. Later changes of the masking state do not remake it.
#include <memory>

#include "engine/ui/Image.h"

namespace gs {

class CustomMatImage : public Image {
public:
    static constexpr std::string_view kTypeName = "CustomMatImage";
    std::string_view TypeName() const override { return kTypeName; }

    // The private material: made the first time from `baseMaterial`.
    std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) override;
    // The same, made the first time from the image's own material.
    std::shared_ptr<Material> GetCustomMaterial();

    std::shared_ptr<Material> _mat;
};

}  // namespace gs
