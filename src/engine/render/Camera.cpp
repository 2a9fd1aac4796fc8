#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Screen.h"

namespace gs {

void Camera::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "orthographic", orthographic);
    ReadField(f, "orthographicSize", orthographicSize);
    ReadField(f, "fieldOfView", fieldOfView);
    ReadField(f, "depth", depth);
    ReadField(f, "rect", rect);
}

float Camera::aspect() const {
    float w = static_cast<float>(Screen::width()) * rect.z;
    float h = static_cast<float>(Screen::height()) * rect.w;
    return h > 0.0f ? w / h : 1.0f;
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    float halfH = orthographicSize;
    float halfW = halfH * aspect();
    glm::vec3 local{(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z};
    return transform()->TransformPoint(local);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 local = transform()->InverseTransformPoint(world);
    float halfH = orthographicSize;
    float halfW = halfH * aspect();
    return {(local.x / halfW + 1.0f) * 0.5f, (local.y / halfH + 1.0f) * 0.5f, local.z};
}

int Camera::pixelWidth() const { return static_cast<int>(static_cast<float>(Screen::width()) * rect.z); }
int Camera::pixelHeight() const { return static_cast<int>(static_cast<float>(Screen::height()) * rect.w); }

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {(s.x / w - rect.x) / rect.z, (s.y / h - rect.y) / rect.w, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {(v.x * rect.z + rect.x) * w, (v.y * rect.w + rect.y) * h, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

}  // namespace gs
