/*
 * Paints a triangle mesh, with vertex colours and an optional texture, onto a Cairo context. Draw
 * drops unusable triangles, turns the rest one way round and fills them in list order: neighbours
 * with one colour and one texture mapping as a single path, triangles whose corners differ in
 * colour one at a time. Where a colour must tint a texture or vary across a triangle, the pixels
 * are made in a temporary Layer, multiplied there, and become the source of the fill. Surface
 * converts a texture once per mode and keeps the result for the painter's lifetime.
 */
#include "engine/capture/MeshPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/assets/Texture2D.h"

namespace gs {

namespace {

using Vertex = MeshPainter::Vertex;

// Cairo keeps coordinates in 24.8 fixed point; corners farther out are
// pulled in rather than wrapped around.
constexpr double kFar = 4194304.0;

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

bool Finite(glm::dvec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The limit is half of the 8388608 that 24 signed integer bits reach. Finite has to be checked
// first, since clamping does not reliably mend a NaN.
glm::dvec2 Near(glm::dvec2 p) { return glm::clamp(p, glm::dvec2(-kFar), glm::dvec2(kFar)); }

// One triangle, its corners turned counter-clockwise on the screen (so
// that overlapping triangles in one path add up rather than cancel).
struct Tri {
    const Vertex* v[3];
    glm::dvec2 p[3];
    double area2;  // twice the area, > 0
};

std::uint8_t Scale(std::uint8_t c, double k) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(c * k), 0L, 255L));
}

// Multiplies each premultiplied pixel of `s` by `m` (premultiplied RGBA).
void Multiply(cairo_surface_t* s, int x0, int y0, int w, int h, const auto& colorAt) {
    // Pending drawing must land before the bytes are touched directly, and Cairo must be told of
    // the change afterwards.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            // Zero times any colour stays zero, so empty pixels skip the colour callback.
            if (p == 0) continue;
            // The colour is asked for at the pixel's centre in the target's coordinates: column 0
            // of a layer starting at x0 = 10 asks at 10.5.
            glm::dvec4 m = colorAt(x0 + x + 0.5, y0 + y + 0.5);
            row[x] = std::uint32_t{Scale(static_cast<std::uint8_t>(p >> 24), m.a)} << 24 |
                     std::uint32_t{Scale(static_cast<std::uint8_t>(p >> 16), m.r)} << 16 |
                     std::uint32_t{Scale(static_cast<std::uint8_t>(p >> 8), m.g)} << 8 |
                     Scale(static_cast<std::uint8_t>(p), m.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Clamping comes before the multiplication, so no channel can exceed alpha, as premultiplied
// pixels require.
glm::dvec4 Premultiplied(glm::vec4 c) {
    glm::dvec4 s = glm::clamp(glm::dvec4(c), 0.0, 1.0);
    return {s.r * s.a, s.g * s.a, s.b * s.a, s.a};
}

void TrianglePath(cairo_t* cr, const Tri& t) {
    cairo_move_to(cr, t.p[0].x, t.p[0].y);
    cairo_line_to(cr, t.p[1].x, t.p[1].y);
    cairo_line_to(cr, t.p[2].x, t.p[2].y);
    cairo_close_path(cr);
}

// Screen to texture pixels for one triangle; a triangle whose texture
// coordinates collapse to a line or a point samples around their centre.
cairo_matrix_t TextureMatrix(const Tri& t, int texWidth, int texHeight) {
    glm::dvec2 tex[3];
    // Texture coordinates have v up while the surface has y down: with a height of 64, v = 0.25
    // becomes row 48.
    for (int i = 0; i < 3; ++i)
        tex[i] = {static_cast<double>(t.v[i]->uv.x) * texWidth, (1.0 - static_cast<double>(t.v[i]->uv.y)) * texHeight};
    glm::dvec2 dp1 = t.p[1] - t.p[0], dp2 = t.p[2] - t.p[0];
    glm::dvec2 dt1 = tex[1] - tex[0], dt2 = tex[2] - tex[0];
    // For a triangle from Draw this equals area2, which is above 1e-9, so the divisions below have
    // a usable divisor.
    double det = Cross(dp1, dp2);
    // [dt1 dt2] times the inverse of [dp1 dp2].
    double xx = (dt1.x * dp2.y - dt2.x * dp1.y) / det, xy = (dt2.x * dp1.x - dt1.x * dp2.x) / det;
    double yx = (dt1.y * dp2.y - dt2.y * dp1.y) / det, yy = (dt2.y * dp1.x - dt1.y * dp2.x) / det;
    glm::dvec2 from = t.p[0], to = tex[0];
    // Cairo rejects a pattern matrix that cannot be inverted. The negated comparison also catches
    // a NaN, which would pass a plain "less than" test.
    if (!(std::abs(xx * yy - xy * yx) > 1e-12) || !std::isfinite(xx * yy - xy * yx)) {
        // A tiny scale keeps the matrix invertible while staying almost still in the texture: 1000
        // pixels across the picture move the sample by 0.001 texels.
        xx = yy = 1e-6;
        xy = yx = 0.0;
        from = (t.p[0] + t.p[1] + t.p[2]) / 3.0;
        to = (tex[0] + tex[1] + tex[2]) / 3.0;
    }
    cairo_matrix_t m;
    // The translation is chosen so that the point `from` on the screen lands exactly on `to` in
    // the texture.
    cairo_matrix_init(&m, xx, yx, xy, yy, to.x - (xx * from.x + xy * from.y), to.y - (yx * from.x + yy * from.y));
    return m;
}

// The two halves of a quad reach the same mapping from different corners, so rounding may set them
// slightly apart. The tolerance is 1e-9 up to a magnitude of 1 and grows with the value beyond: an
// offset of 500 may differ by 5e-7.
bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    const double va[] = {a.xx, a.yx, a.xy, a.yy, a.x0, a.y0}, vb[] = {b.xx, b.yx, b.xy, b.yy, b.x0, b.y0};
    for (int i = 0; i < 6; ++i)
        if (std::abs(va[i] - vb[i]) > 1e-9 * std::max(1.0, std::abs(va[i]))) return false;
    return true;
}

// A picture of its own over part of the target, in the target's
// coordinates.
struct Layer {
    int x, y, w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
    Layer(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        // Drawing keeps using the target's coordinates: the point (x, y) there falls on the
        // layer's first pixel.
        cairo_translate(cr, -x, -y);
    }
    ~Layer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    // A context created on a failed surface carries that surface's error, so this one check covers
    // both.
    bool ok() const { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }
};

}  // namespace

MeshPainter::~MeshPainter() {
    for (auto& [key, entry] : mSurfaces) cairo_surface_destroy(entry.surface);
}

// The painter owns the surface returned, so callers must not destroy it. Pixels are read at the
// first request for a texture and mode; later changes to them do not show in this painter.
cairo_surface_t* MeshPainter::Surface(const std::shared_ptr<Texture2D>& texture, Mode mode) {
    if (!texture) return nullptr;
    auto key = std::make_pair(texture.get(), mode);
    if (auto it = mSurfaces.find(key); it != mSurfaces.end()) return it->second.surface;
    // The entry is made before the checks below, so a texture that cannot be converted is not
    // tried again on every draw.
    Entry& entry = mSurfaces[key];
    entry.texture = texture;
    const auto& pixels = texture->GetPixels32();
    int w = texture->width(), h = texture->height();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // The texture's rows run bottom up, the surface's top down.
        const std::uint8_t* src = pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x, src += 4) {
            std::uint32_t a = src[3], r = src[0], g = src[1], b = src[2];
            // A stencil asks only whether a texel is there: an alpha of 1 counts as much as 255,
            // and both become opaque white.
            if (mode == Mode::Shape) {
                a = a > 0 ? 255 : 0;
                r = g = b = a;
            }
            // Adding 127 rounds to the nearest value in integers: c = 200 with a = 128 gives 25727
            // / 255, which is 100.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(r) << 16 | pre(g) << 8 | pre(b);
        }
    }
    cairo_surface_mark_dirty(s);
    entry.surface = s;
    return s;
}

void MeshPainter::Draw(cairo_t* cr, const std::vector<Vertex>& vertices, const std::vector<int>& triangles,
                       const std::shared_ptr<Texture2D>& texture, Mode mode) {
    std::vector<Tri> tris;
    tris.reserve(triangles.size() / 3);
    const auto count = static_cast<long long>(vertices.size());
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Tri t{};
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            int index = triangles[i + k];
            ok = index >= 0 && index < count && Finite(vertices[static_cast<std::size_t>(index)].position);
            if (!ok) break;
            t.v[k] = &vertices[static_cast<std::size_t>(index)];
            t.p[k] = Near(t.v[k]->position);
        }
        if (!ok) continue;
        t.area2 = Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        // Corners and vertices are swapped together, so each position keeps its own colour and
        // texture coordinates.
        if (t.area2 < 0) {
            std::swap(t.v[1], t.v[2]);
            std::swap(t.p[1], t.p[2]);
            t.area2 = -t.area2;
        }
        // Slivers are dropped because the area is a divisor later, both for the texture mapping
        // and for blending colours.
        if (!(t.area2 > 1e-9)) continue;
        tris.push_back(t);
    }
    if (tris.empty()) return;

    // A stencil ignores vertex colours, which also makes every triangle flat in that mode.
    auto colorOf = [&](const Vertex* v) { return mode == Mode::Shape ? glm::vec4(1.0f) : v->color; };
    auto flat = [&](const Tri& t) { return colorOf(t.v[0]) == colorOf(t.v[1]) && colorOf(t.v[0]) == colorOf(t.v[2]); };
    cairo_surface_t* tex = Surface(texture, mode);
    const int tw = tex ? cairo_image_surface_get_width(tex) : 0, th = tex ? cairo_image_surface_get_height(tex) : 0;
    cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
    cairo_extend_t extend = CAIRO_EXTEND_PAD;
    if (texture) {
        if (texture->filterMode == Texture2D::FilterMode::Point) filter = CAIRO_FILTER_NEAREST;
        if (texture->wrapMode == Texture2D::WrapMode::Repeat) extend = CAIRO_EXTEND_REPEAT;
    }
    auto setTexture = [&](cairo_t* target, const cairo_matrix_t& m) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tex);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, filter);
        cairo_pattern_set_extend(pattern, extend);
        cairo_set_source(target, pattern);
        // The context holds its own reference to the pattern, so this one can be released.
        cairo_pattern_destroy(pattern);
    };
    // A layer over the part of the box [lo, hi] the target can be drawn on,
    // with the texture (or white) painted over it.
    double cx0, cy0, cx1, cy1;
    // Layers are cut to the clip's extents, so a huge triangle costs no more memory than the part
    // of it that can show.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    auto textured = [&](glm::dvec2 from, glm::dvec2 to, const cairo_matrix_t* m) -> std::unique_ptr<Layer> {
        int x0 = static_cast<int>(std::floor(std::max(from.x, cx0))), y0 = static_cast<int>(std::floor(std::max(from.y, cy0)));
        int x1 = static_cast<int>(std::ceil(std::min(to.x, cx1))), y1 = static_cast<int>(std::ceil(std::min(to.y, cy1)));
        if (x1 <= x0 || y1 <= y0) return nullptr;
        auto layer = std::make_unique<Layer>(x0, y0, x1 - x0, y1 - y0);
        if (!layer->ok()) return nullptr;
        cairo_set_operator(layer->cr, CAIRO_OPERATOR_SOURCE);
        if (m) {
            setTexture(layer->cr, *m);
        } else {
            cairo_set_source_rgba(layer->cr, 1, 1, 1, 1);
        }
        cairo_paint(layer->cr);
        return layer;
    };
    auto fillWith = [&](const Layer& layer) {
        cairo_surface_flush(layer.surface);
        cairo_set_source_surface(cr, layer.surface, layer.x, layer.y);
        cairo_fill(cr);
    };

    // Triangles cover the pixels whose centres they hold, as a GPU's do: the
    // triangles of a mesh then meet without seams and overlap in order.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    for (std::size_t i = 0; i < tris.size();) {
        const Tri& first = tris[i];
        if (flat(first)) {
            // A run of triangles in one colour that map the texture alike
            // (the two of a quad) is one path.
            glm::vec4 color = colorOf(first.v[0]);
            cairo_matrix_t m = tex ? TextureMatrix(first, tw, th) : cairo_matrix_t{};
            glm::dvec2 from = first.p[0], to = first.p[0];
            std::size_t j = i;
            // The first triangle meets every condition itself, so a run holds at least one and the
            // outer loop moves on.
            for (; j < tris.size() && flat(tris[j]) && colorOf(tris[j].v[0]) == color &&
                   (!tex || j == i || SameMatrix(TextureMatrix(tris[j], tw, th), m));
                 ++j) {
                // Where triangles of a run overlap, the single fill covers a pixel once, so a
                // translucent colour is not laid down twice.
                TrianglePath(cr, tris[j]);
                for (glm::dvec2 p : tris[j].p) {
                    from = glm::min(from, p);
                    to = glm::max(to, p);
                }
            }
            i = j;
            glm::dvec4 c = glm::clamp(glm::dvec4(color), 0.0, 1.0);
            if (c.a <= 0.0) {
                // The path has to be discarded by hand, or the next fill would paint these
                // triangles too.
                cairo_new_path(cr);
            } else if (!tex) {
                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                cairo_fill(cr);
            } else if (color == glm::vec4(1.0f)) {
                // White at full alpha leaves the texture as it is, so no layer is needed.
                setTexture(cr, m);
                cairo_fill(cr);
            } else if (auto layer = textured(from, to, &m)) {
                glm::dvec4 k = Premultiplied(color);
                Multiply(layer->surface, layer->x, layer->y, layer->w, layer->h, [k](double, double) { return k; });
                fillWith(*layer);
            } else {
                cairo_new_path(cr);
            }
            continue;
        }
        // Colours that differ between the corners: each pixel its own,
        // between them.
        ++i;
        const Tri& t = first;
        cairo_matrix_t m = tex ? TextureMatrix(t, tw, th) : cairo_matrix_t{};
        auto layer = textured(glm::min(glm::min(t.p[0], t.p[1]), t.p[2]), glm::max(glm::max(t.p[0], t.p[1]), t.p[2]),
                              tex ? &m : nullptr);
        // No path has been started yet, so there is none to discard.
        if (!layer) continue;
        glm::dvec2 dp1 = t.p[1] - t.p[0], dp2 = t.p[2] - t.p[0];
        glm::dvec4 c0(t.v[0]->color), c1(t.v[1]->color), c2(t.v[2]->color);
        Multiply(layer->surface, layer->x, layer->y, layer->w, layer->h, [&](double x, double y) {
            glm::dvec2 d = glm::dvec2(x, y) - t.p[0];
            // These are the weights of corners 1 and 2; corner 0 takes the rest. With corners
            // (0,0), (10,0) and (0,10), area2 is 100, and the centre (2.5, 5.5) gets 0.25, 0.55
            // and 0.2. Pixels of the box outside the triangle get a negative weight, but the path
            // keeps them from showing.
            double l1 = Cross(d, dp2) / t.area2, l2 = Cross(dp1, d) / t.area2;
            return Premultiplied(glm::vec4(c0 * (1.0 - l1 - l2) + c1 * l1 + c2 * l2));
        });
        TrianglePath(cr, t);
        fillWith(*layer);
    }
    cairo_restore(cr);
}

}  // namespace gs
