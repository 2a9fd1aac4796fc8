/*
 * Moves, scales and turns a cell through its RectTransform, which Rect looks up and keeps in a
 * handle. On an object without one the setters do nothing and Position returns zero.
 */
#include "ui/UIDragItem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace gs {

RectTransform* UIDragItem::Rect() {
    if (!m_RectTran.Get()) m_RectTran = dynamic_cast<RectTransform*>(transform());
    return m_RectTran.Get();
}

glm::vec2 UIDragItem::Position() {
    RectTransform* r = Rect();
    return r ? r->anchoredPosition : glm::vec2(0.0f);
}

void UIDragItem::SetPosion(glm::vec2 pos) {
    if (RectTransform* r = Rect()) r->anchoredPosition = pos;
}

void UIDragItem::SetScale(float s) {
    if (RectTransform* r = Rect()) r->localScale = glm::vec3(s);
}

void UIDragItem::SetAngleZ(float a) {
    // The angle is converted because angleAxis takes radians.
    if (RectTransform* r = Rect()) r->localRotation = glm::angleAxis(glm::radians(a), glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace gs
