#pragma once
// Sizes its own rectangle, per axis, to the minimum or preferred size its
// object's components say (a layout group on it, a text), keeping the
// anchors; Unconstrained leaves that axis alone. A template that must size
// itself to its content carries one.
#include "engine/core/Component.h"
#include "engine/uikit/ILayoutElement.h"

namespace gs {

class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    static constexpr std::string_view kTypeName = "ContentSizeFitter";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kLateUpdate; }
    // Fields: horizontalFit, verticalFit (0 Unconstrained, 1 MinSize, 2 PreferredSize).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool SelfController() const override { return true; }

private:
    void Fit(int axis);
};

}  // namespace gs
