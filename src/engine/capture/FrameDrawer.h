#pragma once
// Draws the world's frame into a picture of the screen's size, in the
// engine's order. Each enabled camera, lowest depth first, draws into its
// viewport (CameraView):
//   1. it clears the viewport (solid colour or skybox);
//   2. WorldRenderers draws the scene's renderers it sees;
//   3. the world-space canvases it sees (through its projection), then the
//      camera-mode canvases on it draw, each by sorting order;
//   4. CameraPasses applies its full-screen passes to what it drew.
// Then the overlay canvases (and camera-mode canvases without a camera)
// draw over every camera, by sorting order. Within a canvas, hierarchy
// order; a canvas below another draws in its place there, unless it
// overrides sorting and takes a turn of its own. Each kind of graphic is
// drawn by a function of its own.
//
// Screen coordinates have y up; the picture has y down, so every rectangle
// is flipped once, where it reaches Cairo.
#include <cairo.h>

#include <string>

namespace gs {

class World;

class FrameDrawer {
public:
    // The largest side drawn: a bad screen size must not ask for gigabytes.
    static constexpr int kMaxSide = 16384;

    FrameDrawer(int width, int height);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    void Draw(World& world);

    // Empty on success, else why the file was not written.
    std::string WritePng(const std::string& path) const;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    cairo_surface_t* surface() const { return mSurface; }

private:
    int mWidth, mHeight;
    cairo_surface_t* mSurface = nullptr;
};

}  // namespace gs
