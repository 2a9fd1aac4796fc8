#include "engine/core/ObjectResolver.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Transform.h"

namespace gs {

GameObject* ObjectResolver::Resolve(const nlohmann::json& value) const {
    if (value.is_null()) return nullptr;
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        throw SceneDocumentError("an object reference must be {\"ref\": \"path\"}");
    std::string path = value["ref"].get<std::string>();
    if (mTemplate) {
        if (mRoots.empty()) return nullptr;
        if (path.empty()) return mRoots.front();
        Transform* t = mRoots.front()->transform()->Find(path);
        if (!t) throw SceneDocumentError("reference '" + path + "' names no object");
        return t->gameObject();
    }
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (GameObject* root : mRoots) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    throw SceneDocumentError("reference '" + path + "' names no object");
}

}  // namespace gs
