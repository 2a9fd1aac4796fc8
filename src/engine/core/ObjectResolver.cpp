/*
 * Turns the reference values of a document into live objects. Resolve follows a name path down
 * from the roots, while ResolveAsset checks the value's shape and leaves the search to the lookup
 * given at construction. A null value yields nullptr before the shape is checked; a malformed one
 * throws.
 */
#include "engine/core/ObjectResolver.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Transform.h"

namespace gs {

GameObject* ObjectResolver::Resolve(const nlohmann::json& value) const {
    if (value.is_null()) return nullptr;
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        throw SceneDocumentError("an object reference must be {\"ref\": \"path\"}");
    std::string path = value["ref"].get<std::string>();
    // A template's paths start below its first root, so an empty path names that root itself and
    // "A/B" is searched for beneath it.
    if (mTemplate) {
        if (mRoots.empty()) return nullptr;
        if (path.empty()) return mRoots.front();
        Transform* t = mRoots.front()->transform()->Find(path);
        if (!t) throw SceneDocumentError("reference '" + path + "' names no object");
        return t->gameObject();
    }
    // A scene's paths start with a root's name: "A/B/C" looks for "B/C" under root "A". Roots may
    // share a name, so when the search under one fails, the loop goes on to the next.
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (GameObject* root : mRoots) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    throw SceneDocumentError("reference '" + path + "' names no object");
}

std::shared_ptr<Object> ObjectResolver::ResolveAsset(const nlohmann::json& value) const {
    if (value.is_null()) return nullptr;
    // The const operator[] needs a key that exists, so contains comes first.
    auto isText = [&](const char* key) { return value.contains(key) && value[key].is_string(); };
    if (!value.is_object() || !isText("asset") || (value.contains("pack") && !isText("pack")))
        throw SceneDocumentError("an asset reference must be {\"asset\": \"name\"[, \"pack\": \"pack path\"]}");
    std::string name = value["asset"].get<std::string>();
    std::string pack = value.contains("pack") ? value["pack"].get<std::string>() : "";
    std::shared_ptr<Object> found = mAssets ? mAssets(pack, name) : nullptr;
    if (!found)
        Console::LogError("asset '" + name + "'" + (pack.empty() ? std::string() : " of pack '" + pack + "'") +
                          " is in no open pack");
    return found;
}

void ObjectResolver::WrongType(const char* field, const Object& found) {
    throw SceneDocumentError(std::string("field '") + field + "' names the " + std::string(found.TypeName()) + " '" +
                             found.GetName() + "', which does not fit");
}

}  // namespace gs
