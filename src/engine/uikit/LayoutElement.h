#pragma once
// Sizes set by hand for the layout, overriding what the object's other
// components say (priority 1 by default); -1 leaves a size to them.
// ignoreLayout takes the object out of its parent's layout group.
#include "engine/core/Component.h"
#include "engine/uikit/ILayoutElement.h"

namespace gs {

class LayoutElement : public Component, public ILayoutElement {
public:
    static constexpr std::string_view kTypeName = "LayoutElement";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: ignoreLayout, minWidth, minHeight, preferredWidth,
    // preferredHeight, flexibleWidth, flexibleHeight, layoutPriority.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool ignoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;
    int m_LayoutPriority = 1;

    float minWidth() const override { return m_MinWidth; }
    float preferredWidth() const override { return m_PreferredWidth; }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    float minHeight() const override { return m_MinHeight; }
    float preferredHeight() const override { return m_PreferredHeight; }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    int layoutPriority() const override { return m_LayoutPriority; }
};

}  // namespace gs
