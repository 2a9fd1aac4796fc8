#pragma once
// Shifts the drawing order of what is on its object and below it: screens
// put it where a rigged character or scene renderers must draw above or
// below the UI around them.
#include "engine/core/Component.h"

namespace gs {

class ReorderBaseUI : public Component {
public:
    static constexpr std::string_view kTypeName = "ReorderBaseUI";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    // Adds `baseOrder` (it is added, not set) to the sorting order of every
    // rig render controller, then of every renderer, on this object or below
    // it on active objects.
    void RefreshSortOrder(int baseOrder);
};

}  // namespace gs
