/*
 * Keeps a renderer's material slots and its place in the drawing order. Two parallel vectors hold
 * the slots: the material itself, and whether it is already this renderer's own copy. The setters
 * change both together, because Instance indexes both with the same slot number. The sort key is
 * looked up from the layer id at each call, so a new layer order takes effect without touching the
 * renderer.
 */
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/render/SortingLayer.h"

namespace gs {

void Renderer::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    std::string layer;
    if (ReadField(f, "sortingLayerName", layer)) {
        // SetSortingLayerName silently ignores an unknown name, so the check here is what turns a
        // wrong name in a document into an error.
        if (SortingLayer::NameToID(layer) < 0) throw SceneDocumentError("field 'sortingLayerName' names no sorting layer: '" + layer + "'");
        SetSortingLayerName(layer);
    }
    ReadField(f, "sortingOrder", sortingOrder);
    if (auto m = f.find("material"); m != f.end() && !m->is_null()) SetSharedMaterial(Material::FromDocument(*m, refs));
    // Applied after 'material', so when a document has both, the list replaces the single one; an
    // empty array leaves no slots.
    if (auto ms = f.find("materials"); ms != f.end() && !ms->is_null()) {
        if (!ms->is_array()) throw SceneDocumentError("field 'materials' must be an array of materials");
        std::vector<std::shared_ptr<Material>> list;
        for (const auto& m : *ms) list.push_back(Material::FromDocument(m, refs));
        SetSharedMaterials(std::move(list));
    }
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(mLayerId); }

void Renderer::SetSortingLayerName(const std::string& name) {
    int id = SortingLayer::NameToID(name);
    if (id >= 0) mLayerId = id;
}

void Renderer::SetSortingLayerID(int id) {
    if (!SortingLayer::IDToName(id).empty()) mLayerId = id;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return mMaterials.empty() ? nullptr : mMaterials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (mMaterials.empty()) {
        mMaterials.push_back(std::move(material));
        mInstanced.push_back(false);
    } else {
        mMaterials.front() = std::move(material);
        // The slot holds a shared material again, so the next material() call must make a fresh
        // copy.
        mInstanced.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    mMaterials = std::move(materials);
    mInstanced.assign(mMaterials.size(), false);
}

std::shared_ptr<Material> Renderer::Instance(std::size_t slot) {
    auto& m = mMaterials[slot];
    // An empty slot stays null and unmarked.
    if (!m || mInstanced[slot]) return m;
    auto copy = std::make_shared<Material>(*m);
    copy->SetName(m->GetName() + " (Instance)");
    // m refers to the slot itself, so this swaps the copy in; other holders of the shared material
    // keep the original.
    m = std::move(copy);
    mInstanced[slot] = true;
    return m;
}

std::shared_ptr<Material> Renderer::material() { return mMaterials.empty() ? nullptr : Instance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < mMaterials.size(); ++i) Instance(i);
    return mMaterials;
}

std::pair<int, int> Renderer::SortKey() const { return {SortingLayer::GetLayerValueFromID(mLayerId), sortingOrder}; }

}  // namespace gs
