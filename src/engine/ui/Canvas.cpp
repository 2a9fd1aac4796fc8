/*
 * Sizes and places a root screen-space canvas from its render mode, camera and scale factor, and
 * keeps a shared list of enabled canvases. Enabling a canvas lists it and fits it once. Changing a
 * field or the camera does not refit it, so UpdateRectTransform has to be called again for the
 * change to show.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace gs {

namespace {
// Holds plain pointers that own nothing; OnEnable adds them and OnDisable must take them out
// before the canvas goes.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    // Starts from the current mode and assigns only when ReadField reports a value, so a document
    // without the field leaves the mode alone.
    int mode = static_cast<int>(renderMode);
    if (ReadField(f, "renderMode", mode)) renderMode = static_cast<RenderMode>(mode);
    ReadField(f, "scaleFactor", scaleFactor);
    ReadField(f, "sortingOrder", sortingOrder);
    ReadField(f, "overrideSorting", overrideSorting);
    ReadField(f, "referencePixelsPerUnit", referencePixelsPerUnit);
    ReadField(f, "planeDistance", planeDistance);
    if (auto it = f.find("worldCamera"); it != f.end()) {
        // A reference that resolves to no object clears the camera; an object that lacks a Camera
        // is an error instead.
        GameObject* go = refs.Resolve(*it);
        Camera* cam = go ? go->GetComponent<Camera>() : nullptr;
        if (go && !cam) throw SceneDocumentError("field 'worldCamera' names an object without a Camera");
        SetWorldCamera(cam);
    }
}

Camera* Canvas::worldCamera() const { return mWorldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { mWorldCamera = camera; }

glm::vec4 Canvas::ScreenArea() const {
    // Camera mode without a camera falls through to the whole screen, the same area as an overlay.
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = worldCamera()) return cam->pixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    UpdateRectTransform();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Canvas*>& Canvas::allCanvases() { return Enabled(); }

bool Canvas::isRootCanvas() const {
    // Climbs the whole parent chain, not just the direct parent. Disabled canvases are passed
    // over, so a canvas below one can still be root.
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        auto* c = p->gameObject()->GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) return false;
    }
    return true;
}

void Canvas::UpdateRectTransform() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    float sf = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    glm::vec4 area = ScreenArea();
    // The size is in canvas units: a 1920x1080 area at scale factor 2 gives 960x540, and the local
    // scale of 2 set below for an overlay brings it back to pixels.
    rt->sizeDelta = glm::vec2(area.z, area.w) / sf;
    rt->pivot = glm::vec2(0.5f);

    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (!cam) {
        rt->SetPosition({area.x + area.z * 0.5f, area.y + area.w * 0.5f, 0.0f});
        rt->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        rt->localScale = glm::vec3(sf);
        return;
    }
    // World units per canvas unit: the camera's view height at the plane
    // over the canvas's height in units.
    float viewHeight = cam->orthographic
                           ? cam->orthographicSize * 2.0f
                           : std::tan(glm::radians(cam->fieldOfView) * 0.5f) * planeDistance * 2.0f;
    // With orthographicSize 5 the view is 10 world units high; over a 1080 pixel area at scale
    // factor 1, k is 10 / 1080, about 0.0093. The check on the height avoids dividing by zero.
    float k = area.w > 0.0f ? viewHeight / (area.w / sf) : 1.0f;
    // The camera's own scale plays no part in what it sees, so it is taken
    // out of the canvas's world scale.
    glm::vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : glm::vec3(1.0f);
    // Divided per axis, so an unevenly scaled parent is cancelled too. An axis with parent scale 0
    // cannot be cancelled and takes k as it is.
    for (int i = 0; i < 3; ++i) rt->localScale[i] = parentScale[i] != 0.0f ? k / parentScale[i] : k;
    // Placing the canvas by a camera below it would move that camera as well, and each update
    // would push both further along.
    if (cam->transform()->IsChildOf(rt)) return;
    rt->SetRotation(cam->transform()->rotation());
    rt->SetPosition(cam->transform()->position() + cam->transform()->forward() * planeDistance);
}

}  // namespace gs
