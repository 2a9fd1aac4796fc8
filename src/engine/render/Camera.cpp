/*
 * Converts between world, viewport (0 to 1 across the camera's rectangle) and screen pixels, and
 * builds the matching matrices. The screen conversions go through the viewport ones, which rest on
 * pixelRect for the shape and HalfExtent for the visible size at a depth. Depth is the distance
 * along the camera's local +z and passes through the conversions unchanged. Enabled cameras sit in
 * one shared list, which serves main, allCameras and the render hook that records each camera's
 * passes.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace gs {

namespace {
constexpr float kPlaneEpsilon = 1e-6f;

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Off the camera's plane, so a perspective divide stays finite.
float OffPlane(float z) { return std::abs(z) < kPlaneEpsilon ? (z < 0.0f ? -kPlaneEpsilon : kPlaneEpsilon) : z; }
}  // namespace

void Camera::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "orthographic", orthographic);
    ReadField(f, "orthographicSize", orthographicSize);
    ReadField(f, "fieldOfView", fieldOfView);
    ReadField(f, "nearClipPlane", nearClipPlane);
    ReadField(f, "farClipPlane", farClipPlane);
    ReadField(f, "depth", depth);
    ReadField(f, "rect", rect);
    int flags = static_cast<int>(clearFlags);
    if (ReadField(f, "clearFlags", flags)) {
        // Checked before the cast, so clearFlags never holds a number outside the range; the
        // fields read above have already been set by then.
        if (flags < 1 || flags > 4) throw SceneDocumentError("field 'clearFlags' must be 1 to 4");
        clearFlags = static_cast<ClearFlags>(flags);
    }
    ReadField(f, "backgroundColor", backgroundColor);
    ReadField(f, "cullingMask", cullingMask);
}

void Camera::OnEnable() {
    // A static initialiser runs once, so the first camera enabled installs the one hook that
    // serves the entire list. Adding it on each enable would record the passes repeatedly.
    static const bool hooked = [] {
        World::AddRenderHook([] {
            // By index: an effect may enable or disable a camera.
            auto& cameras = Enabled();
            for (std::size_t i = 0; i < cameras.size(); ++i)
                if (GameObject* go = cameras[i]->gameObject()) cameras[i]->mPasses.Record(*go);
        });
        return true;
    }();
    (void)hooked;
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
    mPasses.Clear();
}

// With several tagged cameras, the one enabled first is returned; depth is not considered.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, leaving the shared list in enabling order, which main relies on.
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec4 Camera::pixelRect() const {
    glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), glm::vec2(0.0f), glm::vec2(1.0f));
    // Clamping from lo upwards turns a negative width or height into zero. On an 800 by 600
    // screen, rect (0.5, 0, 1, 1) is cut at the right edge and gives (400, 0, 400, 600).
    glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), lo, glm::vec2(1.0f));
    glm::vec2 s = ScreenSize();
    return {lo.x * s.x, lo.y * s.y, (hi.x - lo.x) * s.x, (hi.y - lo.y) * s.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    glm::vec4 p = pixelRect();
    // An empty rectangle counts as square, which avoids a division by zero.
    return p.w > 0.0f && p.z > 0.0f ? p.z / p.w : 1.0f;
}

// Uses only position and rotation, so the object's scale does not affect the view; ToWorld is the
// exact reverse.
glm::vec3 Camera::ToLocal(const glm::vec3& world) const {
    return glm::inverse(transform()->rotation()) * (world - transform()->position());
}

glm::vec3 Camera::ToWorld(const glm::vec3& local) const {
    return transform()->position() + transform()->rotation() * local;
}

glm::vec2 Camera::HalfExtent(float z) const {
    // Perspective grows with depth: a 90 degree field of view at z 5 has half height 5.
    // Orthographic ignores z.
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * z;
    return {halfH * aspect(), halfH};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    glm::vec2 half = HalfExtent(v.z);
    // Maps 0..1 to -1..1 around the view's centre. With orthographic size 5 and aspect 2, (1, 0.5,
    // 3) becomes local (10, 0, 3).
    return ToWorld({(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 local = ToLocal(world);
    glm::vec2 half = HalfExtent(orthographic ? local.z : OffPlane(local.z));
    // A zero extent, as from an orthographic size of 0, puts the point at the centre instead of
    // dividing by zero.
    auto ratio = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    glm::vec2 v(ratio(local.x, half.x), ratio(local.y, half.y));
    v = (v + 1.0f) * 0.5f;
    // Returns the true depth, not the value OffPlane nudged for the divide.
    return {v.x, v.y, local.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 p = pixelRect();
    glm::vec2 size(p.z > 0.0f ? p.z : 1.0f, p.w > 0.0f ? p.w : 1.0f);
    return {(s.x - p.x) / size.x, (s.y - p.y) / size.y, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    glm::vec4 p = pixelRect();
    return {p.x + v.x * p.z, p.y + v.y * p.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    glm::vec3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    glm::vec3 forward = transform()->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Perspective rays fan out from the camera's position through the near plane, so nearClipPlane
    // must not be 0, or the direction vanishes. Orthographic rays are all parallel.
    return Ray(origin, orthographic ? forward : origin - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

glm::mat4 Camera::worldToCameraMatrix() const {
    glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // The camera looks along its local +z, while the projection expects -z ahead, so z is flipped
    // after the inverse.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The 0 is a filler, as depth has no effect on an orthographic extent.
        glm::vec2 half = HalfExtent(0.0f);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace gs
