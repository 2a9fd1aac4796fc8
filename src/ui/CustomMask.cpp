/*
 * Draws a dimming layer with a rectangular hole, animates the hole and filters touches. Both
 * SetHeightLight calls end in SetBorder, which stores the target in m_HeightLightRect and the
 * starting hole in m_AnimRect. OnUpdate then moves m_AnimRect towards the target and asks for a
 * new mesh, which OnPopulateMesh builds from m_AnimRect. Touches are tested against the target
 * instead, so they already follow the final hole while it is still closing in.
 */
#include "ui/CustomMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonFields.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"
#include "ui/GameUtils.h"
#include "ui/UIRoot.h"

namespace gs {

void CustomMask::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Graphic::ApplyFields(f, refs);
    ReadField(f, "m_IsEnableRayCast", m_IsEnableRayCast);
    ReadField(f, "m_IsPlayAnim", m_IsPlayAnim);
    ReadField(f, "m_Speed", m_Speed);
}

// The size is read once here. SetBorder starts the animation from it and the mesh takes its outer
// corners from it, so Awake has to run before a hole is set.
void CustomMask::Awake() {
    if (RectTransform* root = UIRoot::System()) {
        glm::vec4 r = root->rect();
        m_MaskWidth = r.z;
        m_MaskHeight = r.w;
    }
}

void CustomMask::SetHeightLightField(float centerX, float centerY, float width, float height) {
    SetBorder(GameUtils::ScreenPos2UiPos({centerX, centerY}), width, height);
}

void CustomMask::SetHeightLightTarget(const RectTransform* target) {
    if (!target) return;
    Canvas* ui = UIRoot::UICanvas();
    // The canvas's camera is used in camera space mode alone; in another mode, or without a
    // canvas, the conversion gets a null camera.
    const Camera* uiEye = ui && ui->renderMode == Canvas::RenderMode::ScreenSpaceCamera ? ui->worldCamera() : nullptr;
    glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(uiEye, target->position());
    // Into the root's space (the frames know the mask's canvas's camera).
    glm::vec4 r = target->rect();
    SetBorder(GameUtils::ScreenPos2UiPos(screen), r.z, r.w);
}

void CustomMask::SetBorder(glm::vec2 pos, float width, float height) {
    // The position is the hole's centre: (100, 50) with a size of 200 x 80 gives x from 0 to 200
    // and y from 10 to 90.
    m_HeightLightRect = {pos.x - width * 0.5f, pos.y - height * 0.5f, pos.x + width * 0.5f, pos.y + height * 0.5f};
    if (m_IsPlayAnim) {
        m_AnimRect = {-m_MaskWidth * 0.5f, -m_MaskHeight * 0.5f, m_MaskWidth * 0.5f, m_MaskHeight * 0.5f};
    } else {
        m_AnimRect = m_HeightLightRect;
    }
    SetVerticesDirty();
}

void CustomMask::OnUpdate() {
    const Edges& t = m_HeightLightRect;
    Edges& a = m_AnimRect;
    auto near = [](float x, float y) { return std::abs(x - y) < 0.1f; };
    // Once all four edges are within 0.1 units of the target the mesh is no longer marked dirty,
    // so a hole at rest costs no rebuild.
    if (near(a.xMin, t.xMin) && near(a.xMax, t.xMax) && near(a.yMin, t.yMin) && near(a.yMax, t.yMax)) return;
    if (m_IsPlayAnim) {
        // An edge's speed is its full way from the mask's border times m_Speed, so the four edges
        // arrive together however far they have to go. With a mask 1000 wide, a target xMin of
        // -100, m_Speed 15 and frames of 0.02 s, step is 0.3 and xMin goes -500, -380, -260, -140.
        const float w = m_MaskWidth, h = m_MaskHeight, step = m_Speed * Time::deltaTime();
        a.xMin += std::abs(-w * 0.5f - t.xMin) * step;
        a.xMax -= std::abs(w * 0.5f - t.xMax) * step;
        a.yMin += std::abs(-h * 0.5f - t.yMin) * step;
        a.yMax -= std::abs(h * 0.5f - t.yMax) * step;
        // A step that overshoots is pulled back to the target: in the example above the next value
        // would be -20 and becomes -100.
        a.xMin = std::min(a.xMin, t.xMin);
        a.xMax = std::max(a.xMax, t.xMax);
        a.yMin = std::min(a.yMin, t.yMin);
        a.yMax = std::max(a.yMax, t.yMax);
    }
    SetVerticesDirty();
}

bool CustomMask::IsRaycastLocationValid(glm::vec2 screenPos, Camera*) {
    if (!m_IsEnableRayCast) return false;
    const Edges& t = m_HeightLightRect;
    if (t.width() <= 0.0f || t.height() <= 0.0f) return true;
    glm::vec2 p = GameUtils::ScreenPos2UiPos(screenPos);
    return p.x < t.xMin || p.x > t.xMax || p.y > t.yMax || p.y < t.yMin;
}

void CustomMask::OnPopulateMesh(VertexHelper& vh) {
    const Edges& a = m_AnimRect;
    if (a.width() <= 0.0f || a.height() <= 0.0f) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    const float w = m_MaskWidth * 0.5f, h = m_MaskHeight * 0.5f;
    const Color32 c = Color32::FromColor(color);
    // Vertices 0 to 3 are the outer corners clockwise from the top left, and 4 to 7 the hole's
    // corners in the same order, so outer corner i pairs with i + 4. kTriangles relies on this
    // order.
    const glm::vec2 corners[8] = {{-w, h},          {w, h},          {w, -h},         {-w, -h},
                                  {a.xMin, a.yMax}, {a.xMax, a.yMax}, {a.xMax, a.yMin}, {a.xMin, a.yMin}};
    for (glm::vec2 p : corners) vh.AddVert({p, 0.0f}, c, glm::vec2(0.0f));
    // Two triangles per side: top, right, bottom, left. They wind clockwise while the hole lies
    // inside the mask.
    static constexpr int kTriangles[8][3] = {{0, 5, 4}, {0, 1, 5}, {1, 6, 5}, {1, 2, 6},
                                             {2, 7, 6}, {2, 3, 7}, {3, 4, 7}, {3, 0, 4}};
    for (const auto& t : kTriangles) vh.AddTriangle(t[0], t[1], t[2]);
}

}  // namespace gs
