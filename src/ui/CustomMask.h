#pragma once
// The tutorial's dimming layer: a graphic over the whole UI whose mesh is
// the UI root's rectangle with a rectangular hole. A new hole starts as
// large as the screen and closes in on its target over 1 / m_Speed seconds
// (or is placed at once without m_IsPlayAnim). Touches inside the target
// pass through to the control beneath; with raycasts on, touches elsewhere
// are caught.
//
// Coordinates are those of the UI root's rectangle: UI units, the origin at
// its centre; the mask is placed with its own centre there. Its colour (and
// alpha) is the graphic's.
//
// Inputs the rules leave open: a mask made without a UI root has no size
// (its outer edges all at 0); a target reaching past the screen's edge puts
// the hole's edge on the target at the first frame (the band on that side
// then lies off the screen); a target of no size makes the hole empty, so
// the mask dims everything and, with raycasts on, takes every touch.
#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace gs {

class CustomMask : public Graphic, public ICanvasRaycastFilter {
public:
    // xMin, yMin, xMax, yMax.
    struct Edges {
        float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
        float width() const { return xMax - xMin; }
        float height() const { return yMax - yMin; }
        friend bool operator==(const Edges&, const Edges&) = default;
    };

    static constexpr std::string_view kTypeName = "CustomMask";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: the graphic's, m_IsEnableRayCast, m_IsPlayAnim, m_Speed.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Reads the UI root's size.
    void Awake() override;
    void Update() override { OnUpdate(); }

    float m_MaskWidth = 0.0f;
    float m_MaskHeight = 0.0f;
    Edges m_HeightLightRect;
    Edges m_AnimRect;
    bool m_IsEnableRayCast = false;
    bool m_IsPlayAnim = true;
    float m_Speed = 15.0f;

    // A hole `width` x `height` UI units around a screen point (pixels).
    void SetHeightLightField(float centerX, float centerY, float width, float height);
    // A hole over a UI element (its pivot, its rectangle's size); nothing
    // for a missing one.
    void SetHeightLightTarget(const RectTransform* target);
    void IsEnableRayCast(bool state) { m_IsEnableRayCast = state; }
    // Whether the mask takes a touch at `screenPos`: never with raycasts
    // off; always without a hole; else outside the target only (its edge
    // counts as inside).
    bool IsRaycastLocationValid(glm::vec2 screenPos, Camera* eventCamera) override;
    // The per-frame step: the hole's edges move in on the target.
    void OnUpdate();

protected:
    // The eight-vertex frame around the hole, or the plain quad while the
    // hole is empty.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void SetBorder(glm::vec2 pos, float width, float height);
};

}  // namespace gs
