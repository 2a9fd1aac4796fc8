#pragma once
// Draws a mesh deformed by bones; headless, the rest pose (its shared mesh).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace gs {

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "SkinnedMeshRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace gs
