#pragma once
// A horizontal progress bar from a sprite with end caps: a filled image
// whose mesh is three quads (left cap, stretched middle, right cap) that
// always ends with the whole right cap at the fill edge, and whose header
// (a glow, say) moves to that edge. Other image types, and a bar without a
// sprite, draw as the image they are.
//
// Units: the caps are the sprite's border over the image's pixels per unit
// (L, R, in UI units, shrunk to fit a bar narrower than both), and the
// texture coordinates compare them with the sprite's width S in pixels;
// the two agree at one sprite pixel per UI unit, the usual setting here.
// A bar no wider than its caps shows the share k of them that fits. Where
// a rule would divide by zero (no caps, a sprite or bar of no width) that
// share, and each cap's share of S, count as 0.
#include <array>

#include "engine/ui/Image.h"
#include "engine/core/Handle.h"

namespace gs {

class Progressbar : public Image {
public:
    static constexpr std::string_view kTypeName = "Progressbar";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the image's, and m_Header (an object reference).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    Handle<GameObject> m_Header;
    Handle<RectTransform> m_BarRectTran;

    // Scales each pair of `border` down to fit `rect` (Image's rule).
    static glm::vec4 GetAdjustedBorders(glm::vec4 border, const glm::vec4& rect) {
        return Image::GetAdjustedBorders(border, rect);
    }
    static void AddQuad(VertexHelper& vh, glm::vec2 posMin, glm::vec2 posMax, Color32 color, glm::vec2 uvMin,
                        glm::vec2 uvMax);
    // The four x edges and u coordinates of the three quads, for a bar
    // (x, W wide) filled to F with caps L and R of a sprite S pixels wide
    // whose outer UV runs from uMin to uMax.
    struct Edges {
        std::array<float, 4> x;
        std::array<float, 4> u;
    };
    static Edges BarEdges(float x, float W, float F, float L, float R, float S, float uMin, float uMax);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void ReBuildMesh(VertexHelper& vh);
    void SetHeader();
};

}  // namespace gs
