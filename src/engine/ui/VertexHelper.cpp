/*
 * Collects vertices and triangle indices in two lists and writes them out as a mesh. Indices are
 * not checked when added, only in FillMesh, so a triangle may be added before its vertices.
 */
#include "engine/ui/VertexHelper.h"

namespace gs {

void VertexHelper::AddVert(const glm::vec3& position, Color32 color, glm::vec2 uv0) {
    // The normal is left as UIVertex constructs it.
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    mVerts.push_back(v);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    mIndices.push_back(a);
    mIndices.push_back(b);
    mIndices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the corners are added, so the indices are relative to them: with 4 vertices
    // present, the triangles are (4, 5, 6) and (6, 7, 4).
    int n = currentVertCount();
    for (const auto& v : quad) AddVert(v);
    AddTriangle(n, n + 1, n + 2);
    AddTriangle(n + 2, n + 3, n);
}

void VertexHelper::AddQuad(glm::vec2 posMin, glm::vec2 posMax, Color32 color, glm::vec2 uvMin, glm::vec2 uvMax) {
    int n = currentVertCount();
    AddVert({posMin.x, posMin.y, 0.0f}, color, {uvMin.x, uvMin.y});
    AddVert({posMin.x, posMax.y, 0.0f}, color, {uvMin.x, uvMax.y});
    AddVert({posMax.x, posMax.y, 0.0f}, color, {uvMax.x, uvMax.y});
    AddVert({posMax.x, posMin.y, 0.0f}, color, {uvMax.x, uvMin.y});
    AddTriangle(n, n + 1, n + 2);
    AddTriangle(n + 2, n + 3, n);
}

void VertexHelper::PopulateUIVertex(UIVertex& v, int i) const {
    // Out of range, v keeps what the caller had in it.
    if (i >= 0 && i < currentVertCount()) v = mVerts[static_cast<std::size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int i) {
    if (i >= 0 && i < currentVertCount()) mVerts[static_cast<std::size_t>(i)] = v;
}

void VertexHelper::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    for (const auto& v : mVerts) {
        mesh.vertices.push_back(v.position);
        mesh.colors32.push_back(v.color);
        mesh.uv.push_back(v.uv0);
        mesh.normals.push_back(v.normal);
    }
    const int n = currentVertCount();
    // Adding to t rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round, and drops an incomplete last triangle.
    for (std::size_t t = 0; t + 2 < mIndices.size(); t += 3) {
        int a = mIndices[t], b = mIndices[t + 1], c = mIndices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    }
}

}  // namespace gs
