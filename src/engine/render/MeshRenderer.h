#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "engine/render/Renderer.h"

namespace gs {

class MeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace gs
