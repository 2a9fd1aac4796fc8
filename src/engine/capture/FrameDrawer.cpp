#include "engine/capture/FrameDrawer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/capture/CameraPasses.h"
#include "engine/capture/CameraView.h"
#include "engine/capture/MeshPainter.h"
#include "engine/capture/WorldRenderers.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycaster.h"

namespace gs {

namespace {

// Where a stencil mask lets graphics below it show: an alpha picture of the
// whole screen, and the box around it.
struct Shape {
    cairo_surface_t* alpha = nullptr;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !alpha || x1 <= x0 || y1 <= y0; }
};

// What every step of one picture shares.
struct Target {
    cairo_t* cr;
    int width, height;
    MeshPainter painter;
    // The shapes of the stencil masks drawn so far, by their graphics and
    // the cameras of their world-space canvases (nullptr in screen space).
    std::map<std::pair<const Graphic*, const Camera*>, Shape> shapes;
    // Graphics in a row under one stencil shape draw into one group, masked
    // once when the row ends: the shape is all or nothing at each pixel, so
    // this is what masking each one would give.
    const Shape* openShape = nullptr;
    std::optional<glm::vec4> openRect;

    ~Target() {
        for (auto& [graphic, shape] : shapes) cairo_surface_destroy(shape.alpha);
    }
};

// Where a UI object's local space (its rectangle's, y up) lands in the
// picture (y down): an affine map.
cairo_matrix_t Placement(const Target& t, const UIScreenFrame& f) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.scale.x, 0.0, 0.0, -f.scale.y, f.origin.x, t.height - f.origin.y);
    return m;
}

glm::dvec2 Apply(const cairo_matrix_t& m, glm::vec2 p) {
    double x = p.x, y = p.y;
    cairo_matrix_transform_point(&m, &x, &y);
    return {x, y};
}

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

// Any graphic but a text: its mesh (images with their sprites, slices,
// tiles and fills; custom meshes) with its texture, the vertex colours
// times `alpha`; or, for a stencil, its shape. The box around the mesh
// grows to take it in.
void DrawMesh(Target& t, cairo_t* cr, Graphic& graphic, const cairo_matrix_t& place, float alpha,
              MeshPainter::Mode mode = MeshPainter::Mode::Color, Shape* box = nullptr) {
    const Mesh& mesh = graphic.GetMesh();
    // The UI shader tints every vertex by the material's colour.
    glm::vec4 tint = mode == MeshPainter::Mode::Color ? graphic.materialForRendering()->GetColor("_Color") : glm::vec4(1.0f);
    std::vector<MeshPainter::Vertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        auto& v = vertices[i];
        v.position = Apply(place, glm::vec2(mesh.vertices[i]));
        v.color = (i < mesh.colors32.size() ? mesh.colors32[i].ToColor() : glm::vec4(1.0f)) * tint;
        v.color.a *= alpha;
        v.uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        if (box) {
            box->x0 = std::min(box->x0, v.position.x);
            box->y0 = std::min(box->y0, v.position.y);
            box->x1 = std::max(box->x1, v.position.x);
            box->y1 = std::max(box->y1, v.position.y);
        }
    }
    t.painter.Draw(cr, vertices, mesh.triangles, graphic.mainTexture(), mode);
}

// The copies the shadows and outlines on a text's object lay beneath it, as
// their mesh modifiers would for any other graphic: each modifier copies
// what is there so far in its colour at each of its offsets (UI units, y
// up), beneath it. The text itself is the copy without a colour.
struct TextCopy {
    glm::vec2 offset;
    std::optional<glm::vec4> color;
};
std::vector<TextCopy> TextCopies(const Text& text) {
    // Copies multiply with each modifier: a few are what a text carries.
    constexpr std::size_t kMaxCopies = 125;
    std::vector<TextCopy> copies{{glm::vec2(0.0f), std::nullopt}};
    for (const auto& c : text.gameObject()->components()) {
        auto* shadow = dynamic_cast<const Shadow*>(c.get());
        if (!shadow || !shadow->IsActiveAndEnabled()) continue;
        glm::vec2 d = shadow->effectDistance();
        std::vector<glm::vec2> offsets{d};
        if (dynamic_cast<const Outline*>(shadow)) offsets = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        if (copies.size() * (offsets.size() + 1) > kMaxCopies) break;
        glm::vec4 color = shadow->effectColor();
        if (shadow->useGraphicAlpha()) color.a *= text.color.a;
        std::vector<TextCopy> next;
        for (glm::vec2 o : offsets)
            for (const auto& copy : copies) next.push_back({copy.offset + o, color});
        next.insert(next.end(), copies.begin(), copies.end());
        copies = std::move(next);
    }
    return copies;
}

// Laid out by the same TextLayout the UI measures with, in the text's own
// units, then placed as its rectangle is.
void DrawText(Target& t, const Text& text, const cairo_matrix_t& place, const glm::vec4& rect, float alpha) {
    if (text.text.empty() || rect.z <= 0.0f || rect.w <= 0.0f) return;
    bool wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
    TextLayout layout(text.text, text.Style(), wrap ? rect.z : 0.0f);
    int anchor = static_cast<int>(text.alignment);
    double hx = (anchor % 3) * 0.5, vy = (anchor / 3) * 0.5;
    pango_layout_set_alignment(layout.layout(), hx == 0.0   ? PANGO_ALIGN_LEFT
                                                : hx == 0.5 ? PANGO_ALIGN_CENTER
                                                            : PANGO_ALIGN_RIGHT);
    glm::vec2 size = layout.Size();
    double x = wrap ? 0.0 : (rect.z - size.x) * hx;
    double y = (rect.w - size.y) * vy;

    cairo_save(t.cr);
    cairo_transform(t.cr, &place);
    // From here on: the rectangle's top left, y down, in the text's units.
    cairo_translate(t.cr, rect.x, rect.y + rect.w);
    cairo_scale(t.cr, 1.0, -1.0);
    if (text.verticalOverflow == Text::VerticalWrapMode::Truncate) {
        cairo_rectangle(t.cr, 0, 0, rect.z, rect.w);
        cairo_clip(t.cr);
    }
    // Colour tags bring alphas of their own: the group's applies to all.
    if (alpha < 1.0f) cairo_push_group(t.cr);
    std::vector<TextCopy> copies = TextCopies(text);
    if (copies.size() > 1) cairo_push_group(t.cr);
    cairo_move_to(t.cr, x, y);
    SetColor(t.cr, text.color);
    pango_cairo_show_layout(t.cr, layout.layout());
    if (copies.size() > 1) {
        // The glyphs once, then each copy through them.
        cairo_pattern_t* glyphs = cairo_pop_group(t.cr);
        for (const auto& copy : copies) {
            cairo_save(t.cr);
            cairo_translate(t.cr, copy.offset.x, -copy.offset.y);
            if (copy.color) {
                SetColor(t.cr, *copy.color);
                cairo_mask(t.cr, glyphs);
            } else {
                cairo_set_source(t.cr, glyphs);
                cairo_paint(t.cr);
            }
            cairo_restore(t.cr);
        }
        cairo_pattern_destroy(glyphs);
    }
    if (alpha < 1.0f) {
        cairo_pop_group_to_source(t.cr);
        cairo_paint_with_alpha(t.cr, std::max(0.0f, alpha));
    }
    cairo_restore(t.cr);
}

// Where a world-space canvas's object lands through `cam`: its local space
// taken to the world and projected, straightened to an affine map at its
// pivot. False when the pivot is not in front of the camera.
bool WorldPlacement(const Target& t, const Camera& cam, const Transform& tr, cairo_matrix_t& out) {
    glm::mat4 m = tr.localToWorldMatrix();
    auto project = [&](float x, float y) { return cam.WorldToScreenPoint(glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f))); };
    glm::vec3 o = project(0, 0), ux = project(1, 0), uy = project(0, 1);
    if (!(o.z > 0.0f)) return false;
    cairo_matrix_init(&out, ux.x - o.x, -(ux.y - o.y), uy.x - o.x, -(uy.y - o.y), o.x, t.height - o.y);
    return true;
}

// The UI of one canvas tree goes to the picture through screen frames, or,
// for a world-space canvas, through the camera drawing it.
struct Space {
    const Camera* camera = nullptr;
};

// The placement of `go`'s local space, as DrawGraphics has it; false when it
// is not drawn (behind the camera, flattened).
bool Place(const Target& t, const GameObject& go, const UIScreenFrame& frame, const Space& space, cairo_matrix_t& out) {
    out = Placement(t, frame);
    if (space.camera && !WorldPlacement(t, *space.camera, *go.transform(), out)) return false;
    // A placement that flattens the object (a scale of 0, a canvas seen
    // edge on) draws nothing, and would leave Cairo unusable.
    cairo_matrix_t inverse = out;
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

void SetClip(const Target& t, cairo_t* cr, const glm::vec4& screen) {
    cairo_rectangle(cr, screen.x, t.height - screen.y - screen.w, screen.z, screen.w);
    cairo_clip(cr);
}

const Shape& ShapeOf(Target& t, Graphic& mask, const Space& space);

// Limits drawing on `cr` to the stencil masks' shapes (the innermost one's
// holds the outer ones') and the rectangle masks, as they clip `graphic`.
// False when nothing of it can show.
struct Clipping {
    std::optional<glm::vec4> rect;
    const Shape* shape = nullptr;
};
bool ClippingOf(Target& t, const Graphic& graphic, const Space& space, Clipping& out) {
    out.rect = space.camera ? std::nullopt : graphic.ClipRect();
    if (out.rect && (out.rect->z <= 0.0f || out.rect->w <= 0.0f)) return false;
    std::vector<Graphic*> masks = graphic.StencilMasks();
    if (masks.empty()) return true;
    out.shape = &ShapeOf(t, *masks.back(), space);
    return !out.shape->empty();
}

// What a stencil mask lets show: its graphic's shape where the masks above
// it let it be drawn, made once per picture.
const Shape& ShapeOf(Target& t, Graphic& mask, const Space& space) {
    const auto key = std::make_pair(static_cast<const Graphic*>(&mask), space.camera);
    if (auto it = t.shapes.find(key); it != t.shapes.end()) return it->second;
    Shape shape;
    shape.x0 = shape.y0 = std::numeric_limits<double>::max();
    shape.x1 = shape.y1 = std::numeric_limits<double>::lowest();
    Clipping above;
    cairo_matrix_t place;
    std::optional<UIScreenFrame> frame = UIRaycaster::ScreenFrame(*mask.gameObject());
    if (space.camera) frame = UIScreenFrame{{0, 0}, {1, 1}, {0, 0, 0, 0}};
    if (frame && ClippingOf(t, mask, space, above) && Place(t, *mask.gameObject(), *frame, space, place)) {
        shape.alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, t.width, t.height);
        cairo_t* cr = cairo_create(shape.alpha);
        if (above.rect) SetClip(t, cr, *above.rect);
        DrawMesh(t, cr, mask, place, 1.0f, MeshPainter::Mode::Shape, &shape);
        if (above.shape) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cr, above.shape->alpha, 0, 0);
            cairo_paint(cr);
            shape.x0 = std::max(shape.x0, above.shape->x0);
            shape.y0 = std::max(shape.y0, above.shape->y0);
            shape.x1 = std::min(shape.x1, above.shape->x1);
            shape.y1 = std::min(shape.y1, above.shape->y1);
        }
        cairo_destroy(cr);
        cairo_surface_flush(shape.alpha);
    }
    return t.shapes[key] = shape;
}

// Ends the row of graphics drawn under one stencil shape.
void CloseShape(Target& t) {
    if (!t.openShape) return;
    cairo_pop_group_to_source(t.cr);
    cairo_mask_surface(t.cr, t.openShape->alpha, 0, 0);
    cairo_restore(t.cr);
    t.openShape = nullptr;
}

// A mask whose graphic is not to be seen: it only shapes what is below.
bool HiddenMaskGraphic(const Graphic& graphic) {
    auto* mask = graphic.gameObject()->GetComponent<Mask>();
    return mask && !mask->showMaskGraphic && mask->InEffect() && mask->graphic() == &graphic;
}

void DrawGraphics(Target& t, GameObject& go, const UIScreenFrame& frame, float alpha, const Space& space) {
    cairo_matrix_t place;
    if (!Place(t, go, frame, space, place)) return;
    for (const auto& c : go.components()) {
        if (!c->GetEnabled()) continue;
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || HiddenMaskGraphic(*graphic)) continue;
        Clipping clip;
        if (!ClippingOf(t, *graphic, space, clip)) continue;
        if (t.openShape && (t.openShape != clip.shape || t.openRect != clip.rect)) CloseShape(t);
        if (clip.shape && !t.openShape) {
            cairo_save(t.cr);
            if (clip.rect) SetClip(t, t.cr, *clip.rect);
            cairo_rectangle(t.cr, clip.shape->x0, clip.shape->y0, clip.shape->x1 - clip.shape->x0,
                            clip.shape->y1 - clip.shape->y0);
            cairo_clip(t.cr);
            cairo_push_group(t.cr);
            t.openShape = clip.shape;
            t.openRect = clip.rect;
        }
        cairo_save(t.cr);
        if (clip.rect && !clip.shape) SetClip(t, t.cr, *clip.rect);
        if (auto* text = dynamic_cast<Text*>(graphic)) {
            DrawText(t, *text, place, frame.rect, alpha);
        } else {
            DrawMesh(t, t.cr, *graphic, place, alpha);
        }
        cairo_restore(t.cr);
    }
}

Canvas* EnabledCanvas(const GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    return c && c->GetEnabled() ? c : nullptr;
}

bool SortsOnItsOwn(const GameObject& go) {
    Canvas* c = EnabledCanvas(go);
    return c && c->overrideSorting;
}

void DrawTree(Target& t, GameObject& go, const UIScreenFrame& frame, float alpha, const Space& space) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    alpha = CanvasGroup::Under(*go.transform(), alpha);
    DrawGraphics(t, go, frame, alpha, space);
    Transform* tr = go.transform();
    for (int i = 0; i < tr->childCount(); ++i) {
        GameObject* child = tr->GetChild(i)->gameObject();
        if (SortsOnItsOwn(*child)) continue;  // drawn in its own turn
        DrawTree(t, *child, UIRaycaster::ChildFrame(frame, *child), alpha, space);
    }
}

// A canvas drawn in its own turn: a root canvas, or one below it that
// sorts on its own.
struct CanvasTurn {
    Canvas* canvas;
    Canvas* root;
};

// In hierarchy order, which is also the order of equal sorting orders.
void FindCanvases(GameObject& go, std::vector<CanvasTurn>& out, Canvas* root = nullptr) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    if (Canvas* c = EnabledCanvas(go)) {
        if (!root) {
            root = c;
            out.push_back({c, c});
        } else if (c->overrideSorting) {
            out.push_back({c, root});
        }
    }
    Transform* tr = go.transform();
    for (int i = 0; i < tr->childCount(); ++i) FindCanvases(*tr->GetChild(i)->gameObject(), out, root);
}

// The camera a canvas is drawn with: a camera-mode canvas's own camera while
// it is active and enabled; nullptr for the canvases drawn over every camera
// (overlay ones, and camera-mode ones without a camera).
Camera* CanvasCamera(const Canvas& canvas) {
    if (canvas.renderMode != Canvas::RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = canvas.worldCamera();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

void DrawTurn(Target& t, const CanvasTurn& turn, const Space& space) {
    GameObject& go = *turn.canvas->gameObject();
    UIScreenFrame frame{{0, 0}, {1, 1}, {0, 0, 0, 0}};
    if (space.camera) {
        if (auto* rt = dynamic_cast<RectTransform*>(go.transform())) frame.rect = rt->rect();
    } else if (turn.canvas == turn.root) {
        frame = UIRaycaster::CanvasFrame(*turn.canvas);
    } else if (auto f = UIRaycaster::ScreenFrame(go)) {
        frame = *f;
    }
    float alpha = turn.canvas == turn.root ? 1.0f : CanvasGroup::GroupAlpha(go.transform()->parent());
    DrawTree(t, go, frame, alpha, space);
}

// Lowest sorting order first; equal orders in hierarchy order.
void DrawCanvases(Target& t, std::vector<CanvasTurn> turns, const Space& space) {
    std::stable_sort(turns.begin(), turns.end(), [](const CanvasTurn& a, const CanvasTurn& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const auto& turn : turns) {
        DrawTurn(t, turn, space);
        CloseShape(t);
    }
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
    Target t{cr, mWidth, mHeight, {}, {}, nullptr, std::nullopt};

    std::vector<CanvasTurn> turns;
    for (const auto& root : world.Roots()) FindCanvases(*root, turns);
    // The screen-space canvases `cam` shows (nullptr: those over every camera).
    auto shownBy = [&](const Camera* cam) {
        std::vector<CanvasTurn> out;
        for (const auto& turn : turns)
            if (turn.root->renderMode != Canvas::RenderMode::WorldSpace && CanvasCamera(*turn.root) == cam)
                out.push_back(turn);
        return out;
    };
    auto seenBy = [&](const Camera& cam) {
        std::vector<CanvasTurn> out;
        for (const auto& turn : turns)
            if (turn.root->renderMode == Canvas::RenderMode::WorldSpace &&
                (cam.cullingMask & (1 << (turn.root->gameObject()->layer() & 31))) != 0)
                out.push_back(turn);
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
        DrawCanvases(t, seenBy(*cam), Space{cam});
        DrawCanvases(t, shownBy(cam), Space{});
        cairo_surface_flush(mSurface);
        CameraPasses::Apply(view, world);
        cairo_surface_mark_dirty(mSurface);
        cairo_restore(cr);
    }
    DrawCanvases(t, shownBy(nullptr), Space{});
    cairo_destroy(cr);
    cairo_surface_flush(mSurface);
}

std::string FrameDrawer::WritePng(const std::string& path) const {
    cairo_status_t status = cairo_surface_write_to_png(mSurface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return "";
    return "cannot write " + path + ": " + cairo_status_to_string(status);
}

}  // namespace gs
