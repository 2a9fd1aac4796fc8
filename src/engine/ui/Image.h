#pragma once
// An image. A filled image shows the part `fillAmount` (0 to 1) of itself,
// growing in the direction of `fillMethod`; progress bars are made of one.
#include "engine/ui/Graphic.h"

namespace gs {

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    static constexpr std::string_view kTypeName = "Image";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: fillAmount (number, kept within 0..1), fillMethod ("Horizontal",
    // "Vertical", "Radial90", "Radial180", "Radial360"), color, raycastTarget.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float GetFillAmount() const { return mFillAmount; }
    // Clamps to 0..1; a NaN counts as 0.
    void SetFillAmount(float amount);

    FillMethod fillMethod = FillMethod::Horizontal;

private:
    float mFillAmount = 1.0f;
};

}  // namespace gs
