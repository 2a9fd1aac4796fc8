#pragma once
// A canvas group: the alpha of everything drawn on its object and below it.
// Groups multiply down the tree, up to a group that ignores its parents'.
#include "engine/core/Component.h"

namespace gs {

class Transform;

class CanvasGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: alpha (kept within 0..1), ignoreParentGroups (bool).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float alpha() const { return mAlpha; }
    // Clamps to 0..1; a NaN counts as 1.
    void SetAlpha(float alpha);
    bool ignoreParentGroups = false;

    // The alpha the enabled groups on `t` and above it give, stopping after
    // one that ignores its parents'.
    static float GroupAlpha(const Transform* t);
    // `parentAlpha` (the groups' above this object) as the enabled group on
    // `t`'s own object changes it.
    static float Under(const Transform& t, float parentAlpha);

private:
    float mAlpha = 1.0f;
};

}  // namespace gs
