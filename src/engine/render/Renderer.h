#pragma once
// What draws an object of the scene (not of the UI): its materials, and
// where it sorts among the others (its sorting layer, then its order in the
// layer; equal ones in tree order).
//
// Materials. The shared materials are the ones the renderer was given;
// others may draw with them too. Asking for `material` (or `materials`)
// gives the renderer a copy of its own the first time, named "... (Instance)",
// so that changing it changes this renderer alone; later asks give the same
// copy until a shared material is set again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace gs {

class Renderer : public Component {
public:
    static constexpr std::string_view kTypeName = "Renderer";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: sortingLayerName (a layer's name; an unknown one is an error),
    // sortingOrder (integer), material (a material, see Material::FromDocument),
    // materials (an array of them).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    // The layer's name and id; an unknown name or id keeps the layer.
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    int sortingLayerID() const { return mLayerId; }
    void SetSortingLayerID(int id);
    int sortingOrder = 0;

    // The first shared material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return mMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material (see above), or nullptr
    // when it has none. Setting it sets the first shared material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    std::vector<std::shared_ptr<Material>> materials();

    // Where it sorts: (layer value, order), compared in that order.
    std::pair<int, int> SortKey() const;

private:
    std::shared_ptr<Material> Instance(std::size_t slot);

    int mLayerId = 0;
    std::vector<std::shared_ptr<Material>> mMaterials;
    std::vector<bool> mInstanced;  // per slot: the material is this renderer's own copy
};

}  // namespace gs
