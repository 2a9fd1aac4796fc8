#pragma once
// An image: a sprite drawn in the rectangle, tinted by the colour.
//
// Types: Simple stretches the whole sprite over the rectangle; Sliced
// keeps the sprite's border unstretched (nine slices; the centre left out
// without fillCenter) and falls back to Simple for a sprite without border;
// Tiled repeats the sprite's centre at its own size, the border drawn
// around it as in Sliced; Filled shows the part fillAmount (0 to 1) of a
// Simple image, growing from fillOrigin in the direction of fillMethod:
//   Horizontal: origin 0 left, 1 right; Vertical: 0 bottom, 1 top;
//   Radial90 about a corner: 0 bottom left, 1 top left, 2 top right,
//     3 bottom right; Radial180 about an edge's middle: 0 bottom, 1 left,
//     2 top, 3 right; Radial360 about the centre, from the edge 0 bottom,
//     1 right, 2 top, 3 left;
//   radial fills turn clockwise unless fillClockwise is off.
// Without a sprite every type but Filled draws one plain quad over the
// rectangle; Filled fills its share of it (a bar of plain colour).
// Borders wider than the rectangle shrink, both sides alike, to fit.
//
// Sizes: one unit of the rectangle holds pixelsPerUnit() sprite pixels:
// the sprite's pixels per unit over the canvas's reference pixels per unit,
// times pixelsPerUnitMultiplier. preserveAspect shrinks a Simple or Filled
// drawing to the sprite's shape, placed by the rectangle's pivot.
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace gs {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    static constexpr std::string_view kTypeName = "Image";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: sprite (an asset reference), type ("Simple", "Sliced",
    // "Tiled", "Filled" or 0 to 3), fillAmount (kept within 0..1),
    // fillMethod ("Horizontal", "Vertical", "Radial90", "Radial180",
    // "Radial360"), fillOrigin (0 to 3), fillClockwise, fillCenter,
    // preserveAspect, pixelsPerUnitMultiplier, and the graphic's.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return mType; }
    void SetType(Type type);
    float GetFillAmount() const { return mFillAmount; }
    // Clamps to 0..1; a NaN counts as 0.
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return mFillOrigin; }
    // Values outside 0..3 are ignored.
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool on);
    bool fillCenter() const { return mFillCenter; }
    void SetFillCenter(bool on);
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool on);
    float pixelsPerUnitMultiplier() const { return mPpuMultiplier; }
    // Values below 0.01 count as 0.01.
    void SetPixelsPerUnitMultiplier(float m);

    float pixelsPerUnit() const;
    bool hasBorder() const;
    std::shared_ptr<Texture2D> mainTexture() const override;

    // Scales each pair of `border` (left, bottom, right, top) whose sum is
    // above 0.0001 and above `rect`'s size on that axis (horizontal pair
    // against the width, vertical against the height) down to that size.
    static glm::vec4 GetAdjustedBorders(glm::vec4 border, const glm::vec4& rect);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    glm::vec4 DrawingRect() const;
    void Sliced(VertexHelper& vh) const;
    void Tiled(VertexHelper& vh) const;
    void Filled(VertexHelper& vh) const;

    std::shared_ptr<Sprite> mSprite;
    Type mType = Type::Simple;
    float mFillAmount = 1.0f;
    FillMethod mFillMethod = FillMethod::Horizontal;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mFillCenter = true;
    bool mPreserveAspect = false;
    float mPpuMultiplier = 1.0f;
};

}  // namespace gs
