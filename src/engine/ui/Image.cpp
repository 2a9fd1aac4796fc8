/*
 * Turns an image's settings into quads or a triangle fan. A setter that accepts its value marks
 * the mesh dirty, and at the next build OnPopulateMesh picks the builder for the type. Sliced and
 * Tiled cut the full rectangle at the scaled border, pairing four edges per axis with four texture
 * coordinates; Simple and Filled start from DrawingRect, which may keep the sprite's shape. Only
 * Filled copes without a sprite, so the other builders rely on OnPopulateMesh turning that case
 * away first.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RadialFill.h"
#include "engine/ui/VertexHelper.h"

namespace gs {

namespace {
// Most quads a tiled image makes (about 64000 vertices); beyond it the
// tiles grow.
constexpr long long kMaxTiles = 16000;
}  // namespace

void Image::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Graphic::ApplyFields(f, refs);
    if (auto s = f.find("sprite"); s != f.end()) SetSprite(refs.ResolveAssetAs<Sprite>(*s, "sprite"));
    ReadNamedEnumField(f, "type", mType, {"Simple", "Sliced", "Tiled", "Filled"});
    // Read into a copy so that the value passes through the setter's clamping; the multiplier
    // below is handled the same way.
    float amount = mFillAmount;
    if (ReadField(f, "fillAmount", amount)) SetFillAmount(amount);
    ReadNamedEnumField(f, "fillMethod", mFillMethod, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    int origin = mFillOrigin;
    if (ReadField(f, "fillOrigin", origin)) {
        // A bad origin in a document is an error, whereas SetFillOrigin ignores one. The fields
        // read before it have already been applied when this throws.
        if (origin < 0 || origin > 3) throw SceneDocumentError("field 'fillOrigin' must be 0 to 3");
        mFillOrigin = origin;
    }
    ReadField(f, "fillClockwise", mFillClockwise);
    ReadField(f, "fillCenter", mFillCenter);
    ReadField(f, "preserveAspect", mPreserveAspect);
    float m = mPpuMultiplier;
    if (ReadField(f, "pixelsPerUnitMultiplier", m)) SetPixelsPerUnitMultiplier(m);
    SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    mSprite = std::move(sprite);
    // The sprite supplies the texture as well as the shape, so more than the vertices is marked.
    SetAllDirty();
}
void Image::SetType(Type type) {
    mType = type;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    mFillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    mFillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin > 3) return;
    mFillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool on) {
    mFillClockwise = on;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool on) {
    mFillCenter = on;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
    mPreserveAspect = on;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    // The lower bound keeps the multiplier from bringing pixelsPerUnit to zero, which the builders
    // divide by.
    mPpuMultiplier = std::isnan(m) ? 1.0f : std::max(m, 0.01f);
    SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
    float sprite = mSprite ? mSprite->pixelsPerUnit() : 100.0f;
    Canvas* c = canvas();
    float reference = c && c->referencePixelsPerUnit > 0.0f ? c->referencePixelsPerUnit : 100.0f;
    // A sprite at 200 on a canvas at 100 with multiplier 1 gives 2, so a border of 20 sprite
    // pixels is 10 units wide.
    return sprite / reference * mPpuMultiplier;
}

bool Image::hasBorder() const { return mSprite && glm::dot(mSprite->border(), mSprite->border()) > 0.0f; }

std::shared_ptr<Texture2D> Image::mainTexture() const {
    if (mSprite) return mSprite->texture();
    return Graphic::mainTexture();
}

glm::vec4 Image::GetAdjustedBorders(glm::vec4 border, const glm::vec4& rect) {
    for (int axis = 0; axis < 2; ++axis) {
        // Axis 0 pairs left and right with the width, axis 1 bottom and top with the height.
        // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5, so they meet
        // without crossing.
        float size = rect[2 + axis];
        float sum = border[axis] + border[axis + 2];
        if (sum > 0.0001f && size < sum) {
            float k = size / sum;
            border[axis] *= k;
            border[axis + 2] *= k;
        }
    }
    return border;
}

glm::vec4 Image::DrawingRect() const {
    glm::vec4 r = GetPixelAdjustedRect();
    // The height checks also guard the two divisions below.
    if (!mPreserveAspect || !mSprite || mSprite->rect().w <= 0.0f || r.w <= 0.0f) return r;
    float spriteRatio = mSprite->rect().z / mSprite->rect().w;
    float rectRatio = r.z / r.w;
    RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    // The wider shape keeps the full width and loses height. A 200 by 100 sprite in a 100 by 100
    // rectangle gets height 50; a pivot of 0.5 lifts it by 25, a pivot of 0 leaves it at the
    // bottom.
    if (spriteRatio > rectRatio) {
        float h = r.z / spriteRatio;
        r.y += (r.w - h) * pivot.y;
        r.w = h;
    } else {
        float w = r.w * spriteRatio;
        r.x += (r.z - w) * pivot.x;
        r.z = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!mSprite && mType != Type::Filled) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    switch (mType) {
        case Type::Simple: AddQuad(vh, DrawingRect(), mSprite->outerUV()); break;
        case Type::Sliced:
            if (hasBorder()) {
                Sliced(vh);
            } else {
                AddQuad(vh, GetPixelAdjustedRect(), mSprite->outerUV());
            }
            break;
        case Type::Tiled: Tiled(vh); break;
        case Type::Filled: Filled(vh); break;
    }
}

void Image::Sliced(VertexHelper& vh) const {
    glm::vec4 r = GetPixelAdjustedRect();
    glm::vec4 outer = mSprite->outerUV(), inner = mSprite->innerUV();
    glm::vec4 b = GetAdjustedBorders(mSprite->border() / pixelsPerUnit(), r);
    // Four edges bound three spans. A width of 100 with borders of 10 gives 0, 10, 90, 100, and
    // the same index in us holds the matching texture coordinate.
    const float xs[4] = {r.x, r.x + b.x, r.x + r.z - b.z, r.x + r.z};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.w - b.w, r.y + r.w};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!mFillCenter && x == 1 && y == 1) continue;
            AddQuad(vh, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, {us[x], vs[y], us[x + 1], vs[y + 1]});
        }
}

void Image::Tiled(VertexHelper& vh) const {
    glm::vec4 r = GetPixelAdjustedRect();
    // No tile count can be worked out from NaN or infinity, so such a rectangle draws nothing.
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w))) return;
    glm::vec4 outer = mSprite->outerUV(), inner = mSprite->innerUV();
    float ppu = pixelsPerUnit();
    glm::vec4 b = GetAdjustedBorders(mSprite->border() / ppu, r);
    glm::vec4 sr = mSprite->rect();
    // The sprite's middle in units: 64 pixels with borders of 8 at 2 pixels per unit give (64 -
    // 16) / 2 = 24.
    glm::vec2 tile((sr.z - mSprite->border().x - mSprite->border().z) / ppu,
                   (sr.w - mSprite->border().y - mSprite->border().w) / ppu);
    const float xs[4] = {r.x, r.x + b.x, r.x + r.z - b.z, r.x + r.z};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.w - b.w, r.y + r.w};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    // A sprite without a middle repeats nothing: its middle is one span.
    glm::vec2 middle(xs[2] - xs[1], ys[2] - ys[1]);
    // Written as a negated test so that NaN is replaced too.
    for (int i = 0; i < 2; ++i)
        if (!(tile[i] > 0.0f)) tile[i] = middle[i];
    // Too many quads: grow the tiles until the count, the border quads
    // around them included, fits.
    auto count = [&] {
        // A double holds huge products without integer overflow. 300 tiles each way count as 302 *
        // 302 = 91204 quads; doubling the tile twice brings that to 77 * 77 = 5929, which fits.
        double n = 1.0;
        for (int i = 0; i < 2; ++i)
            n *= 2.0 + (middle[i] > 0.0f && tile[i] > 0.0f ? std::ceil(middle[i] / tile[i]) : 0.0);
        return n;
    };
    while (count() > kMaxTiles) tile *= 2.0f;
    // The spans of one axis: the border, the repeated middle, the border.
    auto spans = [&](const float* edges, const float* uvs, float size) {
        std::vector<std::pair<glm::vec2, glm::vec2>> out;  // (from, to) position, (from, to) uv
        // The border spans go in even when they have no width, because the centre test below takes
        // the first and last span to be borders.
        out.push_back({{edges[0], edges[1]}, {uvs[0], uvs[1]}});
        // The small amount taken off before rounding up keeps a rounding error from adding a
        // sliver of a tile.
        if (edges[2] > edges[1] && size > 0.0f) {
            // By index, so a far-off rectangle cannot stall the walk.
            auto n = static_cast<long long>(std::ceil((edges[2] - edges[1]) / size - 1e-4f));
            for (long long k = 0; k < n; ++k) {
                float p = edges[1] + static_cast<float>(k) * size;
                float q = std::min(p + size, edges[2]);
                // The last tile is cropped, not squeezed. With a middle of 100 and tiles of 24,
                // the fifth runs from 96 to 100 and takes 4/24 of the texture span.
                out.push_back({{p, q}, {uvs[1], uvs[1] + (uvs[2] - uvs[1]) * (q - p) / size}});
            }
        }
        out.push_back({{edges[2], edges[3]}, {uvs[2], uvs[3]}});
        return out;
    };
    auto columns = spans(xs, us, tile.x), rows = spans(ys, vs, tile.y);
    for (std::size_t x = 0; x < columns.size(); ++x)
        for (std::size_t y = 0; y < rows.size(); ++y) {
            bool centre = x > 0 && x + 1 < columns.size() && y > 0 && y + 1 < rows.size();
            if (centre && !mFillCenter) continue;
            auto [px, ux] = columns[x];
            auto [py, uy] = rows[y];
            // Drops the empty spans of a missing border.
            if (px.y - px.x <= 0.0f || py.y - py.x <= 0.0f) continue;
            AddQuad(vh, {px.x, py.x, px.y - px.x, py.y - py.x}, {ux.x, uy.x, ux.y, uy.y});
        }
}

void Image::Filled(VertexHelper& vh) const {
    if (mFillAmount < 0.001f) return;
    glm::vec4 r = DrawingRect();
    glm::vec4 uv = mSprite ? mSprite->outerUV() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    if (mFillMethod == FillMethod::Horizontal || mFillMethod == FillMethod::Vertical) {
        int axis = mFillMethod == FillMethod::Horizontal ? 0 : 1;
        // Width 200 at amount 0.25 cuts 150: origin 1 moves the left edge right by 150, any other
        // origin keeps it, and both end 50 wide. The texture is cut by the same share, so the
        // sprite is cropped at its own scale.
        float cut = r[2 + axis] * (1.0f - mFillAmount);
        float uvCut = (uv[2 + axis] - uv[axis]) * (1.0f - mFillAmount);
        if (mFillOrigin == 1) {
            r[axis] += cut;
            uv[axis] += uvCut;
        } else {
            uv[2 + axis] -= uvCut;
        }
        r[2 + axis] -= cut;
        AddQuad(vh, r, uv);
        return;
    }
    float turns = mFillMethod == FillMethod::Radial90 ? 0.25f : mFillMethod == FillMethod::Radial180 ? 0.5f : 1.0f;
    auto fan = RadialFillFan(r, turns, mFillOrigin, mFillClockwise, mFillAmount);
    // Fewer than three points make no triangle.
    if (fan.size() < 3) return;
    Color32 c = Color32::FromColor(color);
    for (glm::vec2 p : fan) {
        // Each point takes the texture coordinate of its place in the whole rectangle, so the
        // sprite stays still as the fill grows.
        glm::vec2 t = (p - glm::vec2(r.x, r.y)) / glm::vec2(r.z, r.w);
        vh.AddVert({p, 0.0f}, c, {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y});
    }
    // All triangles share point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) vh.AddTriangle(0, i, i + 1);
}

}  // namespace gs
