/*
 * Hands the four sign combinations of effectDistance to Shadow::AddCopies, which adds the original
 * mesh last.
 */
#include "engine/ui/Outline.h"

namespace gs {

void Outline::ModifyMesh(VertexHelper& vh) {
    glm::vec2 d = effectDistance();
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(vh, offsets, 4);
}

}  // namespace gs
