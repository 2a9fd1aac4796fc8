/*
 * Empties, checks and measures a mesh's public arrays, which callers fill directly, so IsValid is
 * what tells whether they agree with each other.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace gs {

void Mesh::Clear() {
    vertices.clear();
    colors32.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
}

bool Mesh::IsValid() const {
    auto fits = [&](std::size_t n) { return n == 0 || n == vertices.size(); };
    if (triangles.size() % 3 != 0 || !fits(colors32.size()) || !fits(uv.size()) || !fits(normals.size())) return false;
    // The sign is tested before the cast, as -1 would become a huge unsigned index.
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size(); });
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    if (vertices.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    // Starting from a real vertex keeps the origin out of the box.
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo, hi};
}

}  // namespace gs
