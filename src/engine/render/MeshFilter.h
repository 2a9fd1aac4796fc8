#pragma once
// Holds the mesh a mesh renderer on the same object draws. `mesh` gives the
// filter a copy of its own the first time (as a renderer's `material`).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace gs {

class MeshFilter : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshFilter";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    std::shared_ptr<Mesh> sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mMesh = std::move(mesh);
        mOwn = false;
    }
    // This filter's own copy (a new empty mesh when there is none).
    std::shared_ptr<Mesh> mesh();

private:
    std::shared_ptr<Mesh> mMesh;
    bool mOwn = false;
};

}  // namespace gs
