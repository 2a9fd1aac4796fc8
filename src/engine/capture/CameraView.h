#pragma once
// One camera's share of the picture, as each step that draws a camera sees
// it (FrameDrawer: clear, WorldRenderers, the camera's canvases,
// CameraPasses). The context is clipped to the camera's viewport.
//
// Screen points are pixels from the bottom left (y up), as the engine has
// them; the picture has y down: ToPicture and PictureViewport turn the one
// into the other.
#include <cairo.h>
#include <glm/glm.hpp>

namespace gs {

class Camera;

struct CameraView {
    cairo_t* cr;
    // The whole picture (premultiplied ARGB32), for steps that work on pixels.
    cairo_surface_t* surface;
    int width, height;
    const Camera& camera;
    // The camera's viewport on the screen (x, y, width, height; y up).
    glm::vec4 viewport;

    glm::dvec2 ToPicture(glm::vec2 screen) const { return {screen.x, height - screen.y}; }
    // The viewport in picture pixels (x, y of its top left, width, height).
    glm::dvec4 PictureViewport() const {
        return {viewport.x, height - viewport.y - viewport.w, viewport.z, viewport.w};
    }
};

}  // namespace gs
