#pragma once
// Draws the world's frame into a picture of the screen's size, in the
// engine's order: cameras by depth (each clears its viewport), then the
// screen-space canvases by sorting order with the overlay ones on top, each
// canvas in hierarchy order. Each kind of graphic is drawn by a function of
// its own in FrameDrawer.cpp.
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
