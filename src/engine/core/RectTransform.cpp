/*
 * Computes a rectangle's size and place from its anchors, pivot, sizeDelta and anchoredPosition.
 * Nothing is cached: rect() asks the parent's rectangle anew at each call, and the corners and
 * pivot position build on it. The setters work backwards, changing sizeDelta and anchoredPosition
 * until the wanted edge, size or origin results.
 */
#include "engine/core/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace gs {

void RectTransform::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Transform::ApplyFields(f, refs);
    ReadField(f, "anchoredPosition", anchoredPosition);
    ReadField(f, "sizeDelta", sizeDelta);
    ReadField(f, "pivot", pivot);
    ReadField(f, "anchorMin", anchorMin);
    ReadField(f, "anchorMax", anchorMax);
    glm::vec2 offset;
    // The offsets come last because their setters start from the edges that the fields above
    // produce.
    if (ReadField(f, "offsetMin", offset)) SetOffsetMin(offset);
    if (ReadField(f, "offsetMax", offset)) SetOffsetMax(offset);
}

const RectTransform* RectTransform::parentRect() const { return dynamic_cast<const RectTransform*>(parent()); }

glm::vec4 RectTransform::RectIn(const glm::vec4& parent) const {
    glm::vec2 size = sizeDelta + (anchorMax - anchorMin) * glm::vec2(parent.z, parent.w);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::PivotIn(const glm::vec4& parent) const {
    glm::vec2 size(parent.z, parent.w);
    return glm::vec2(parent.x, parent.y) + glm::mix(anchorMin, anchorMax, pivot) * size + anchoredPosition;
}

glm::vec4 RectTransform::rect() const {
    // Anchors together take nothing from the parent, so the walk up stops
    // at the first rectangle that is not stretched.
    const RectTransform* p = anchorMin != anchorMax ? parentRect() : nullptr;
    return RectIn(p ? p->rect() : glm::vec4(0.0f));
}

glm::vec2 RectTransform::PivotInParent() const {
    const RectTransform* p = parentRect();
    return p ? PivotIn(p->rect()) : anchoredPosition;
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    glm::vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    glm::vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* p = parentRect();
    float parentSize = p ? p->rect()[2 + i] : 0.0f;
    // Solves RectIn for sizeDelta: a size of 150 in a parent 200 long with anchors 0 and 1 stores
    // -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    glm::vec4 r = rect();
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.w, 0.0f), glm::vec3(r.x + r.z, r.y + r.w, 0.0f),
            glm::vec3(r.x + r.z, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    glm::mat4 m = RectToWorldMatrix();
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

glm::vec3 RectTransform::LocalOrigin() const {
    return parentRect() ? glm::vec3(PivotInParent(), localPosition.z) : localPosition;
}

void RectTransform::SetLocalOrigin(const glm::vec3& p) {
    if (!parentRect()) {
        localPosition = p;
        return;
    }
    // The pivot moves one for one with anchoredPosition, so adding the difference lands it on p.
    anchoredPosition += glm::vec2(p) - PivotInParent();
    localPosition.z = p.z;
}

}  // namespace gs
