#pragma once
// A camera: orthographic size and viewport, and projections between world
// and screen for an orthographic camera.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool orthographic = true;
    float orthographicSize = 6.67f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport

    float aspect() const;
    // The viewport's size in screen pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // Screen pixels (origin bottom-left) to world, and back (orthographic).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // Screen pixels to the normalised viewport (0..1 across this camera's
    // rect) and back; z passes through unchanged.
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
};

}  // namespace gs
