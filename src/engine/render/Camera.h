#pragma once
// A camera: where it looks from (its object's position and rotation; its
// scale plays no part), how (orthographic, with orthographicSize the half
// height of the view in world units, or perspective, with fieldOfView the
// vertical angle in degrees) and onto which part of the screen (rect, the
// normalised viewport, kept within the screen).
//
// Spaces: screen points are pixels from the bottom left of the screen;
// viewport points are fractions of the camera's viewport (0, 0 at its
// bottom left); the z of either is the distance in front of the camera
// along its forward axis (+z of its object).
//
// A point on the camera's own plane has no perspective projection; such a
// point is taken as a hair in front of the camera (far out of view), and a
// view of no size (orthographicSize 0) puts every point at its centre, so
// results stay finite.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"
#include "engine/render/ScreenPasses.h"

namespace gs {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    static constexpr std::string_view kTypeName = "Camera";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: orthographic, orthographicSize, fieldOfView, nearClipPlane,
    // farClipPlane, depth, rect ([x, y, width, height]), clearFlags (1 to 4),
    // backgroundColor, cullingMask (layer bits).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;

    bool orthographic = true;
    float orthographicSize = 6.67f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras, by depth (equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();

    // The full-screen passes of this frame's picture, as recorded where the
    // engine draws (after LateUpdate; see ScreenPasses): empty before the
    // camera's first frame and while it is disabled.
    const std::vector<ScreenPass>& passes() const { return mPasses.passes(); }

    // The viewport in pixels (x, y, width, height).
    glm::vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the viewport (1 for an empty one).
    float aspect() const;

    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point: along the forward axis for an
    // orthographic camera, away from the camera's position for a
    // perspective one.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    // World to the camera's space (OpenGL convention: it looks along -z),
    // and that space to clip space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

private:
    ScreenPasses mPasses;

    // World to the camera's own axes (+z forward), and back.
    glm::vec3 ToLocal(const glm::vec3& world) const;
    glm::vec3 ToWorld(const glm::vec3& local) const;
    // Half the view's size at distance `z` in front of the camera.
    glm::vec2 HalfExtent(float z) const;
};

}  // namespace gs
