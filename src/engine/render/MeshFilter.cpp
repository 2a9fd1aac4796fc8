/*
 * Gives the filter a private mesh on first request, copying the shared one's arrays so that edits
 * don't reach its other users.
 */
#include "engine/render/MeshFilter.h"

namespace gs {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // SetSharedMesh clears mOwn, so the next call copies again.
    if (mOwn && mMesh) return mMesh;
    auto copy = std::make_shared<Mesh>(mMesh ? mMesh->GetName() + " Instance" : std::string("Mesh"));
    if (mMesh) {
        copy->vertices = mMesh->vertices;
        copy->colors32 = mMesh->colors32;
        copy->uv = mMesh->uv;
        copy->normals = mMesh->normals;
        copy->triangles = mMesh->triangles;
    }
    mMesh = std::move(copy);
    mOwn = true;
    return mMesh;
}

}  // namespace gs
