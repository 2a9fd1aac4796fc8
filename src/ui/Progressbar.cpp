/*
 * Draws a filled sprite as three quads side by side, so the left and right borders keep their
 * proportions while the middle stretches with the fill. OnPopulateMesh sends the Filled case
 * through ReBuildMesh, which takes its edges from BarEdges, and then lets SetHeader move an
 * optional object to the fill's end. Without a sprite, or with another type, Image draws the mesh
 * and the header stays put.
 */
#include "ui/Progressbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectResolver.h"
#include "engine/ui/VertexHelper.h"

namespace gs {

namespace {
// Lets a bar without borders or a sprite of no width give 0 instead of infinity or NaN in the
// vertices.
float Ratio(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

void Progressbar::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Image::ApplyFields(f, refs);
    if (auto h = f.find("m_Header"); h != f.end()) m_Header = refs.Resolve(*h);
}

void Progressbar::AddQuad(VertexHelper& vh, glm::vec2 posMin, glm::vec2 posMax, Color32 color, glm::vec2 uvMin,
                          glm::vec2 uvMax) {
    vh.AddQuad(posMin, posMax, color, uvMin, uvMax);
}

Progressbar::Edges Progressbar::BarEdges(float x, float W, float F, float L, float R, float S, float uMin, float uMax) {
    const float w = F * W;
    // When the fill is no wider than both borders together, they shrink by k and the middle quad
    // has no width. With W = 200, L = R = 20 and S = 100, F = 0.1 gives k = 0.5 and edges at 0,
    // 10, 10, 20 from x; F = 0.5 gives 0, 20, 80, 100.
    const bool isShort = w <= Ratio(L + R, S) * S;
    const float k = Ratio(F, Ratio(L + R, W));
    const float l = Ratio(L, S), r = Ratio(R, S), U = uMax - uMin;
    Edges e;
    e.x[0] = x;
    e.x[1] = isShort ? x + l * k * S : x + l * S;
    e.x[2] = isShort ? e.x[1] : x + W * F - r * S;
    e.x[3] = x + W * F;
    e.u[0] = uMin;
    e.u[1] = isShort ? uMin + U * l * k : uMin + U * l;
    e.u[2] = isShort ? uMax - U * r * k : uMax - U * r;
    e.u[3] = uMax;
    return e;
}

void Progressbar::OnPopulateMesh(VertexHelper& vh) {
    if (!sprite() || type() != Type::Filled) {
        Image::OnPopulateMesh(vh);
        return;
    }
    ReBuildMesh(vh);
    SetHeader();
}

void Progressbar::ReBuildMesh(VertexHelper& vh) {
    const glm::vec4 rect = GetPixelAdjustedRect();
    const glm::vec4 b = GetAdjustedBorders(sprite()->border() / pixelsPerUnit(), rect);
    const glm::vec4 uv = sprite()->outerUV();
    Edges e = BarEdges(rect.x, rect.z, GetFillAmount(), b.x, b.z, sprite()->rect().z, uv.x, uv.z);
    vh.Clear();
    const Color32 c = Color32::FromColor(color);
    // Four edges bound three quads, each spanning the full height, so top and bottom borders are
    // not kept apart.
    for (int i = 0; i < 3; ++i)
        AddQuad(vh, {e.x[i], rect.y}, {e.x[i + 1], rect.y + rect.w}, c, {e.u[i], uv.y}, {e.u[i + 1], uv.w});
}

void Progressbar::SetHeader() {
    GameObject* header = m_Header.Get();
    if (!header) return;
    if (!m_BarRectTran.Get()) m_BarRectTran = rectTransform();
    RectTransform* bar = m_BarRectTran.Get();
    if (!bar) return;
    const float B = bar->rect().z, F = GetFillAmount();
    // Measured from the middle of the bar: with B = 200, F = 0.75 puts the header at 50 and F = 0
    // at -100. Its other two coordinates are reset to 0 each time.
    header->transform()->SetLocalOrigin({B * F - B * 0.5f, 0.0f, 0.0f});
}

}  // namespace gs
