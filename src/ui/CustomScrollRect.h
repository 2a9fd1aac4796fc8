#pragma once
// A scroll view that keeps its content on whole units along the one axis it
// scrolls (so texts stay sharp); one that scrolls both ways, or neither
// way, keeps the positions it is given on the axes that scroll.
#include "engine/uikit/ScrollRect.h"

namespace gs {

class CustomScrollRect : public ScrollRect {
public:
    static constexpr std::string_view kTypeName = "CustomScrollRect";
    std::string_view TypeName() const override { return kTypeName; }

protected:
    // The axis that does not scroll stays; the other is rounded up to a
    // whole unit. A position equal to the content's (within the vector
    // equality's 1e-10 squared length) changes nothing.
    void SetContentAnchoredPosition(glm::vec2 position) override;
};

}  // namespace gs
