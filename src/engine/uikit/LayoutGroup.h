#pragma once
// The base of the layout groups: a component that places and sizes the
// rectangles of its object's active children (those not ignoring layout),
// inside `padding`, aligned by childAlignment, and tells the layout the size
// that takes (its own sizes as a layout element, priority 0).
//
// A child it places is anchored at the group's top left corner; positions
// along an axis count from the left edge and down from the top edge.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/uikit/ILayoutElement.h"

namespace gs {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    unsigned Steps() const override { return kLateUpdate; }
    // Fields: padding ([left, right, top, bottom]), childAlignment (0 to 8).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;
    // Lays out the world's UI once a frame (LayoutRebuilder::RebuildForFrame).
    void LateUpdate() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Collects the children to place; derived groups then add their sums.
    void CalculateLayoutInputHorizontal() override;

    float minWidth() const override { return mTotalMin.x; }
    float preferredWidth() const override { return mTotalPreferred.x; }
    float flexibleWidth() const override { return mTotalFlexible.x; }
    float minHeight() const override { return mTotalMin.y; }
    float preferredHeight() const override { return mTotalPreferred.y; }
    float flexibleHeight() const override { return mTotalFlexible.y; }
    int layoutPriority() const override { return 0; }

    const std::vector<RectTransform*>& rectChildren() const { return mRectChildren; }

protected:
    RectTransform& rectTransform() const { return static_cast<RectTransform&>(*transform()); }
    float Size(int axis) const;
    float TotalMin(int axis) const { return mTotalMin[axis]; }
    float TotalPreferred(int axis) const { return mTotalPreferred[axis]; }
    float TotalFlexible(int axis) const { return mTotalFlexible[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // 0, 0.5 or 1: where childAlignment puts children along `axis`.
    float GetAlignmentOnAxis(int axis) const;
    // Where a block `requiredSpaceWithoutPadding` long starts along `axis`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places `rect` at `pos` along `axis` (its size kept, or set to `size`).
    static void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float scaleFactor = 1.0f);
    static void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor);

private:
    std::vector<RectTransform*> mRectChildren;  // kept between passes: refilled, not reallocated
    glm::vec2 mTotalMin{0.0f};
    glm::vec2 mTotalPreferred{0.0f};
    glm::vec2 mTotalFlexible{0.0f};
};

}  // namespace gs
