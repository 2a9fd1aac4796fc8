#pragma once
// A rectangle mask: the graphics on its object and below it show only
// inside its rectangle, less its padding; nested ones clip to where all of
// them overlap. Touches outside that rectangle reach nothing below it. No
// stencil is involved: the frame capture clips by Graphic::ClipRect.
#include <glm/glm.hpp>

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace gs {

class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    static constexpr std::string_view kTypeName = "RectMask2D";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: padding ([left, bottom, right, top], UI units).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    // Left, bottom, right, top, in the rectangle's own units (inwards).
    glm::vec4 padding{0.0f};

    // The clipping rectangle on the screen (pixels from the bottom left: x,
    // y, width, height; never negative sizes), or nullopt when the object
    // is under no screen-space canvas.
    std::optional<glm::vec4> ScreenClipRect() const;
    bool IsRaycastLocationValid(glm::vec2 screenPos, Camera* eventCamera) override;
};

}  // namespace gs
