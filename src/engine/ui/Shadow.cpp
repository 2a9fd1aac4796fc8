/*
 * Holds the effect's settings and rebuilds a graphic's mesh with tinted copies ahead of the
 * original. The setters mark the graphic's vertices dirty, and ModifyMesh does the work on the
 * mesh it is handed.
 */
#include "engine/ui/Shadow.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace gs {

void Shadow::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "effectColor", mColor);
    ReadField(f, "effectDistance", mDistance);
    ReadField(f, "useGraphicAlpha", mUseGraphicAlpha);
}

void Shadow::Changed() {
    if (!gameObject()) return;
    if (auto* g = gameObject()->GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(const glm::vec4& color) {
    mColor = color;
    Changed();
}

void Shadow::SetEffectDistance(const glm::vec2& distance) {
    mDistance = distance;
    Changed();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    mUseGraphicAlpha = use;
    Changed();
}

void Shadow::ModifyMesh(VertexHelper& vh) { AddCopies(vh, &mDistance, 1); }

void Shadow::AddCopies(VertexHelper& vh, const glm::vec2* offsets, int count) const {
    // Both lists are copied because Clear empties the helper before they are read.
    const std::vector<UIVertex> verts = vh.vertices();
    const std::vector<int> tris = vh.indices();
    vh.Clear();
    // The extra last pass adds the vertices unchanged, so the original is drawn over its copies.
    for (int copy = 0; copy <= count; ++copy) {
        int base = vh.currentVertCount();
        for (UIVertex v : verts) {
            if (copy < count) {
                v.position += glm::vec3(offsets[copy], 0.0f);
                glm::vec4 c = mColor;
                // An effect alpha of 0.5 on a vertex of alpha 0.5 gives 0.25, so the shadow fades
                // with the graphic.
                if (mUseGraphicAlpha) c.a *= v.color.ToColor().a;
                v.color = Color32::FromColor(c);
            }
            vh.AddVert(v);
        }
        // Indices are shifted to the current copy: for a quad of four vertices the second pass has
        // base 4. A trailing group of fewer than three is dropped.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) vh.AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
}

}  // namespace gs
