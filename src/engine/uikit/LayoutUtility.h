#pragma once
// The sizes an object's rectangle wants, as its components say them (see
// ILayoutElement for the rule). Texts take part: no minimum, the preferred
// size their faces give, no flexible share, priority 0. An object says 0
// where nothing says anything; the preferred size is never below the
// minimum.
#include "engine/core/RectTransform.h"

namespace gs {

class LayoutUtility {
public:
    using Axis = RectTransform::Axis;
    struct Sizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    // The three sizes along `axis` (one look at the components).
    static Sizes GetSizes(const RectTransform& rect, Axis axis);
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    // Whether a layout group leaves the object out (LayoutElement.ignoreLayout).
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace gs
