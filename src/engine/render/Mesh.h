#pragma once
// A triangle mesh: vertex positions with per-vertex colour, texture
// coordinate and normal, and triangles as triples of vertex indices. UI
// graphics and mesh renderers draw from one.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color32.h"

namespace gs {

class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}
    static constexpr std::string_view kTypeName = "Mesh";
    std::string_view TypeName() const override { return kTypeName; }

    std::vector<glm::vec3> vertices;
    std::vector<Color32> colors32;  // one per vertex, or empty (white)
    std::vector<glm::vec2> uv;      // one per vertex, or empty (0, 0)
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;     // three indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();
    // Whether every triangle names vertices the mesh has, and the colour
    // and coordinate lists are empty or one per vertex.
    bool IsValid() const;
    // The smallest box around the vertices: min and max corners.
    std::pair<glm::vec3, glm::vec3> Bounds() const;
};

}  // namespace gs
