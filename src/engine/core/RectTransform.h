#pragma once
// A transform laid out in its parent's rectangle (UI objects).
//
// The rectangle: the anchors mark two points of the parent's rectangle
// (as fractions of it); the rectangle is the area between them grown by
// sizeDelta, and its pivot sits anchoredPosition away from the point the
// pivot marks between the anchors. Under a parent without a rectangle the
// anchors mark nothing: the size is sizeDelta and the pivot sits at the
// transform's own place.
//
// A rectangle laid out in a parent rectangle is placed by that layout:
// localPosition's x and y are not used for it (z is), while rotation and
// scale are. Every world matrix and position follows that rule, and setting
// a world position (or translating) moves anchoredPosition.
#include <glm/glm.hpp>

#include <array>

#include "engine/core/Transform.h"

namespace gs {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    static constexpr std::string_view kTypeName = "RectTransform";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax, then
    // offsetMin and offsetMax (which move the edges the others gave).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};

    // The parent's rectangle when the parent is a RectTransform, else nullptr.
    const RectTransform* parentRect() const;

    // The rectangle in local space (x, y, width, height), the pivot at the origin.
    glm::vec4 rect() const;
    // The rectangle this one would have in a parent rectangle `parent`.
    glm::vec4 RectIn(const glm::vec4& parent) const;
    // Where the pivot sits in a parent rectangle `parent` (parent's local space).
    glm::vec2 PivotIn(const glm::vec4& parent) const;
    // Where the pivot sits in the parent's local space.
    glm::vec2 PivotInParent() const;

    // The lower-left and upper-right edges relative to the anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);

    // Makes the rectangle `size` long along `axis` with the anchors it has.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in local space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // The same corners in world space (see the note atop this file).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    glm::mat4 RectToWorldMatrix() const { return localToWorldMatrix(); }

    glm::vec3 LocalOrigin() const override;
    void SetLocalOrigin(const glm::vec3& p) override;
};

}  // namespace gs
