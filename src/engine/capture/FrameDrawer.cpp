#include "engine/capture/FrameDrawer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/capture/CameraPasses.h"
#include "engine/capture/CameraView.h"
#include "engine/capture/WorldRenderers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"

namespace gs {

namespace {

constexpr double kPi = std::numbers::pi;

// A graphic's rectangle in picture coordinates (y down).
struct Box {
    double x, y, w, h;
};

struct Target {
    cairo_t* cr;
    int height;
    Box Flip(const glm::vec4& screen) const {
        return {screen.x, height - screen.y - screen.w, screen.z, screen.w};
    }
};

void SetColor(cairo_t* cr, const glm::vec4& c) {
    auto unit = [](float v) { return std::clamp(static_cast<double>(v), 0.0, 1.0); };
    cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

// A camera clears its viewport (the screen has no alpha: the clear colour's
// own is not kept); a camera that clears only depth, or nothing, draws over
// what the cameras before it left.
void ClearViewport(const CameraView& view) {
    const Camera& cam = view.camera;
    if (cam.clearFlags != Camera::ClearFlags::SolidColor && cam.clearFlags != Camera::ClearFlags::Skybox) return;
    glm::dvec4 v = view.PictureViewport();
    SetColor(view.cr, glm::vec4(glm::vec3(cam.backgroundColor), 1.0f));
    cairo_rectangle(view.cr, v.x, v.y, v.z, v.w);
    cairo_fill(view.cr);
}

// The part of the rectangle a filled image covers: bars grow from the left
// or the bottom, radial fills sweep clockwise from their default origins.
void FillPath(cairo_t* cr, const Box& b, Image::FillMethod method, double amount) {
    double radius = std::hypot(b.w, b.h) * 2.0;
    auto wedge = [&](double cx, double cy, double start, double sweep) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, start, start + sweep * amount);
        cairo_close_path(cr);
    };
    switch (method) {
        case Image::FillMethod::Horizontal: cairo_rectangle(cr, b.x, b.y, b.w * amount, b.h); return;
        case Image::FillMethod::Vertical: cairo_rectangle(cr, b.x, b.y + b.h * (1.0 - amount), b.w, b.h * amount); return;
        case Image::FillMethod::Radial90: wedge(b.x, b.y + b.h, -kPi / 2, kPi / 2); return;
        case Image::FillMethod::Radial180: wedge(b.x + b.w / 2, b.y + b.h, kPi, kPi); return;
        case Image::FillMethod::Radial360: wedge(b.x + b.w / 2, b.y + b.h / 2, kPi / 2, 2 * kPi); return;
    }
}

void DrawImage(const Target& t, const Image& image, const UIScreenFrame& frame) {
    Box b = t.Flip(UIRaycaster::ToScreenRect(frame));
    bool filled = image.type() == Image::Type::Filled;
    double amount = filled ? std::clamp(static_cast<double>(image.GetFillAmount()), 0.0, 1.0) : 1.0;
    if (amount <= 0.0 || b.w <= 0.0 || b.h <= 0.0) return;
    cairo_save(t.cr);
    cairo_rectangle(t.cr, b.x, b.y, b.w, b.h);
    cairo_clip(t.cr);
    if (amount >= 1.0) {
        cairo_rectangle(t.cr, b.x, b.y, b.w, b.h);
    } else {
        FillPath(t.cr, b, image.fillMethod(), amount);
    }
    SetColor(t.cr, image.color);
    cairo_fill(t.cr);
    cairo_restore(t.cr);
}

// Laid out by the same TextLayout the UI measures with, in canvas units,
// then scaled to the screen.
void DrawText(const Target& t, const Text& text, const UIScreenFrame& frame) {
    if (text.text.empty()) return;
    Box b = t.Flip(UIRaycaster::ToScreenRect(frame));
    double sx = std::abs(frame.scale.x), sy = std::abs(frame.scale.y);
    if (b.w <= 0.0 || b.h <= 0.0 || sx <= 0.0 || sy <= 0.0) return;
    double w = b.w / sx, h = b.h / sy;
    bool wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
    TextLayout layout(text.text, text.Style(), wrap ? static_cast<float>(w) : 0.0f);
    int anchor = static_cast<int>(text.alignment);
    double hx = (anchor % 3) * 0.5, vy = (anchor / 3) * 0.5;
    pango_layout_set_alignment(layout.layout(), hx == 0.0   ? PANGO_ALIGN_LEFT
                                                : hx == 0.5 ? PANGO_ALIGN_CENTER
                                                            : PANGO_ALIGN_RIGHT);
    glm::vec2 size = layout.Size();
    double x = wrap ? 0.0 : (w - size.x) * hx;
    double y = (h - size.y) * vy;

    cairo_save(t.cr);
    if (text.verticalOverflow == Text::VerticalWrapMode::Truncate) {
        cairo_rectangle(t.cr, b.x, b.y, b.w, b.h);
        cairo_clip(t.cr);
    }
    cairo_translate(t.cr, b.x, b.y);
    cairo_scale(t.cr, sx, sy);
    cairo_move_to(t.cr, x, y);
    SetColor(t.cr, text.color);
    pango_cairo_show_layout(t.cr, layout.layout());
    cairo_restore(t.cr);
}

void DrawGraphics(const Target& t, GameObject& go, const UIScreenFrame& frame) {
    for (const auto& c : go.components()) {
        if (!c->GetEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            DrawImage(t, *image, frame);
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            DrawText(t, *text, frame);
        }
    }
}

void DrawTree(const Target& t, GameObject& go, const UIScreenFrame& frame) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    DrawGraphics(t, go, frame);
    Transform* tr = go.transform();
    for (int i = 0; i < tr->childCount(); ++i) {
        GameObject* child = tr->GetChild(i)->gameObject();
        DrawTree(t, *child, UIRaycaster::ChildFrame(frame, *child));
    }
}

// Root canvases, in hierarchy order (a canvas below another draws as part
// of it).
void FindCanvases(GameObject& go, std::vector<Canvas*>& out) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    if (auto* c = go.GetComponent<Canvas>(); c && c->GetEnabled()) {
        out.push_back(c);
        return;
    }
    Transform* tr = go.transform();
    for (int i = 0; i < tr->childCount(); ++i) FindCanvases(*tr->GetChild(i)->gameObject(), out);
}

// The camera a canvas is drawn with: a camera-mode canvas's own camera while
// it is active and enabled; nullptr for the canvases drawn over every camera
// (overlay ones, and camera-mode ones without a camera).
Camera* CanvasCamera(const Canvas& canvas) {
    if (canvas.renderMode != Canvas::RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = canvas.worldCamera();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

// Lowest sorting order first; equal orders in hierarchy order.
void DrawCanvases(const Target& t, std::vector<Canvas*> canvases) {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) DrawTree(t, *c->gameObject(), UIRaycaster::CanvasFrame(*c));
}

}  // namespace

FrameDrawer::FrameDrawer(int width, int height) : mWidth(width), mHeight(height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("cannot draw a " + std::to_string(width) + " x " + std::to_string(height) +
                                    " screen (each side 1 to " + std::to_string(kMaxSide) + ")");
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(mSurface));
        cairo_surface_destroy(mSurface);
        throw std::runtime_error("cannot make the picture: " + why);
    }
}

FrameDrawer::~FrameDrawer() { cairo_surface_destroy(mSurface); }

void FrameDrawer::Draw(World& world) {
    cairo_t* cr = cairo_create(mSurface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    Target t{cr, mHeight};

    std::vector<Canvas*> canvases;
    for (const auto& root : world.Roots()) FindCanvases(*root, canvases);
    auto shownBy = [&](const Camera* cam) {
        std::vector<Canvas*> out;
        for (Canvas* c : canvases)
            if (c->renderMode != Canvas::RenderMode::WorldSpace && CanvasCamera(*c) == cam) out.push_back(c);
        return out;
    };

    for (Camera* cam : Camera::allCameras()) {
        if (!cam->IsActiveAndEnabled()) continue;
        CameraView view{cr, mSurface, mWidth, mHeight, *cam, cam->pixelRect()};
        glm::dvec4 v = view.PictureViewport();
        cairo_save(cr);
        cairo_rectangle(cr, v.x, v.y, v.z, v.w);
        cairo_clip(cr);
        ClearViewport(view);
        WorldRenderers::Draw(view, world);
        DrawCanvases(t, shownBy(cam));
        cairo_surface_flush(mSurface);
        CameraPasses::Apply(view, world);
        cairo_surface_mark_dirty(mSurface);
        cairo_restore(cr);
    }
    DrawCanvases(t, shownBy(nullptr));
    cairo_destroy(cr);
    cairo_surface_flush(mSurface);
}

std::string FrameDrawer::WritePng(const std::string& path) const {
    cairo_status_t status = cairo_surface_write_to_png(mSurface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return "";
    return "cannot write " + path + ": " + cairo_status_to_string(status);
}

}  // namespace gs
