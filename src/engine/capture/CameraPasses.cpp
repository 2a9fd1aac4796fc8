#include "engine/capture/CameraPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/capture/CameraView.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPasses.h"

namespace gs {

namespace {

// Each pass runs the picture through the usual colour-grading shader: the
// brightness scales it, the saturation mixes it with its own luminance, the
// contrast pushes it from mid grey, and the fade factor takes it towards
// black (1: the picture as it was, 0: black).
struct Grade {
    double brightness, saturation, contrast, fade;

    bool Identity() const { return brightness == 1.0 && saturation == 1.0 && contrast == 1.0 && fade == 1.0; }

    // Channels are premultiplied by `a`; the picture is opaque where cameras
    // draw, but a translucent pixel is graded as its straight colour.
    void Apply(double a, double& r, double& g, double& b) const {
        if (a <= 0.0) return;
        r /= a, g /= a, b /= a;
        r *= brightness, g *= brightness, b *= brightness;
        double lum = 0.2125 * r + 0.7154 * g + 0.0721 * b;
        r = lum + (r - lum) * saturation, g = lum + (g - lum) * saturation, b = lum + (b - lum) * saturation;
        r = 0.5 + (r - 0.5) * contrast, g = 0.5 + (g - 0.5) * contrast, b = 0.5 + (b - 0.5) * contrast;
        r = std::clamp(r * fade, 0.0, 1.0) * a, g = std::clamp(g * fade, 0.0, 1.0) * a,
        b = std::clamp(b * fade, 0.0, 1.0) * a;
    }
};

// A pass whose values are not numbers (a script's NaN) darkens rather than
// reaching lround with one.
std::uint32_t Channel(double v) {
    if (!(v > 0.0)) return 0;
    return v >= 255.0 ? 255u : static_cast<std::uint32_t>(std::lround(v));
}

void GradePixels(cairo_surface_t* surface, int x0, int y0, int x1, int y1, const Grade& grade) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = x0; x < x1; ++x) {
            std::uint32_t p = row[x];
            double a = (p >> 24) / 255.0;
            double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
            grade.Apply(a, r, g, b);
            row[x] = (p & 0xFF000000u) | Channel(r * 255.0) << 16 | Channel(g * 255.0) << 8 | Channel(b * 255.0);
        }
    }
}

}  // namespace

void CameraPasses::Apply(const CameraView& view, World&) {
    // The passes the camera recorded this frame, where the engine draws.
    const std::vector<ScreenPass>& passes = view.camera.passes();
    if (passes.empty()) return;
    // The viewport's whole pixels within the picture.
    glm::dvec4 v = view.PictureViewport();
    int x0 = std::clamp(static_cast<int>(std::lround(v.x)), 0, view.width);
    int y0 = std::clamp(static_cast<int>(std::lround(v.y)), 0, view.height);
    int x1 = std::clamp(static_cast<int>(std::lround(v.x + v.z)), x0, view.width);
    int y1 = std::clamp(static_cast<int>(std::lround(v.y + v.w)), y0, view.height);
    for (const ScreenPass& pass : passes) {
        Grade grade{pass.brightness, pass.saturation, pass.contrast, pass.fadeFactor};
        if (!grade.Identity()) GradePixels(view.surface, x0, y0, x1, y1, grade);
    }
}

}  // namespace gs
