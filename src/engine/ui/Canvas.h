#pragma once
// The root of a UI tree. A root canvas in screen space drives its own
// rectangle: its part of the screen (the camera's viewport in camera mode
// with a camera, else the whole screen) divided by scaleFactor, around a
// centred pivot, so that what is laid out in it (anchors stretched to its
// edges, say) takes its share of that part.
//
// It also places itself in the world, so that world positions of what is
// laid out in it project to where the UI is on the screen: an overlay
// canvas (or one without a camera) is in screen pixels, its centre on the
// screen's, scaleFactor pixels to a unit; a camera-mode canvas faces its
// camera planeDistance in front of it, sized to fill the camera's view.
// A canvas whose camera lies below it keeps its place (its camera moves
// with it) and takes the size alone, which is all an orthographic camera
// needs.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: renderMode (0 to 2), scaleFactor, sortingOrder, overrideSorting,
    // referencePixelsPerUnit, planeDistance, worldCamera (an object with a
    // Camera).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;

    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;
    // A canvas below another sorts by its own sortingOrder among the
    // canvases (and its graphics are hit in that order) rather than drawing
    // in its place in the parent's hierarchy.
    bool overrideSorting = false;
    // Sprite pixels that make one unit of the canvas at one pixel per unit
    // (images divide their sprites' pixels per unit by it).
    float referencePixelsPerUnit = 100.0f;
    float planeDistance = 100.0f;

    // The camera of a camera-mode canvas (nullptr: none, or it is gone).
    class Camera* worldCamera() const;
    void SetWorldCamera(class Camera* camera);

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // The part of the screen the canvas fills, in pixels (x, y, w, h).
    glm::vec4 ScreenArea() const;
    // Sets the rectangle and the placement of a root screen-space canvas
    // (others keep theirs).
    void UpdateRectTransform();

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

private:
    Handle<Camera> mWorldCamera;
};

}  // namespace gs
