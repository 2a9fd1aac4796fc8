#pragma once
// Builds a graphic's mesh: vertices and index triangles, filled in by the
// graphic (and changed by mesh modifiers) whenever its mesh is rebuilt.
#include <glm/glm.hpp>

#include <array>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/UIVertex.h"

namespace gs {

class VertexHelper {
public:
    void Clear() {
        mVerts.clear();
        mIndices.clear();
    }
    int currentVertCount() const { return static_cast<int>(mVerts.size()); }
    int currentIndexCount() const { return static_cast<int>(mIndices.size()); }

    void AddVert(const glm::vec3& position, Color32 color, glm::vec2 uv0);
    void AddVert(const UIVertex& v) { mVerts.push_back(v); }
    void AddTriangle(int a, int b, int c);
    // Four corners, then the triangles (0, 1, 2) and (2, 3, 0) over them.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // A quad from posMin to posMax at z 0, in one colour, its texture
    // coordinates from uvMin to uvMax: the corners (min, min), (min, max),
    // (max, max), (max, min), then the triangles (n, n+1, n+2), (n+2, n+3, n).
    void AddQuad(glm::vec2 posMin, glm::vec2 posMax, Color32 color, glm::vec2 uvMin, glm::vec2 uvMax);

    // Reads and replaces vertex `i` (ignored out of range).
    void PopulateUIVertex(UIVertex& v, int i) const;
    void SetUIVertex(const UIVertex& v, int i);

    const std::vector<UIVertex>& vertices() const { return mVerts; }
    const std::vector<int>& indices() const { return mIndices; }

    // Copies the vertices and triangles into `mesh`, replacing what it held;
    // triangles naming a vertex that is not there are left out.
    void FillMesh(Mesh& mesh) const;

private:
    std::vector<UIVertex> mVerts;
    std::vector<int> mIndices;
};

}  // namespace gs
