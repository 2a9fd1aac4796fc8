#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "engine/render/Renderer.h"

namespace gs {

class MeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "MeshRenderer"; }
};

}  // namespace gs
