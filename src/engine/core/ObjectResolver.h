#pragma once
// Resolves the references of a scene or template document, for components
// reading their fields: {"ref": path} names an object of the same document;
// {"asset": name} (optionally with "pack": pack path) names an object of a
// pack that is open, such as a sprite or a texture.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace gs {

class GameObject;

class ObjectResolver {
public:
    // Finds an object `name` in the open pack `pack` (empty: in any open
    // pack, the first opened first); nullptr when there is none.
    using AssetLookup = std::function<std::shared_ptr<Object>(const std::string& pack, const std::string& name)>;

    explicit ObjectResolver(std::vector<GameObject*> roots, bool templateRoot, AssetLookup assets = {})
        : mRoots(std::move(roots)), mTemplate(templateRoot), mAssets(std::move(assets)) {}
    // The object a {"ref": path} value names; nullptr for null; throws
    // SceneDocumentError for a path that names nothing.
    GameObject* Resolve(const nlohmann::json& value) const;
    // The asset an {"asset": name[, "pack": path]} value names; nullptr for
    // null. Throws SceneDocumentError for another shape; an asset that no
    // open pack holds is nullptr, with a console error (the screen shows
    // without it).
    std::shared_ptr<Object> ResolveAsset(const nlohmann::json& value) const;
    // The same, for an asset of type T; one of another type throws.
    template <class T>
    std::shared_ptr<T> ResolveAssetAs(const nlohmann::json& value, const char* field) const {
        auto obj = ResolveAsset(value);
        if (!obj) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(obj);
        if (!typed) WrongType(field, *obj);
        return typed;
    }

private:
    [[noreturn]] static void WrongType(const char* field, const Object& found);

    std::vector<GameObject*> mRoots;
    bool mTemplate;
    AssetLookup mAssets;
};

}  // namespace gs
