#pragma once
// Resolves the {"ref": path} values of a scene or template document to the
// objects of the same document, for components reading their fields.
#include <nlohmann/json.hpp>

#include <vector>

namespace gs {

class GameObject;

class ObjectResolver {
public:
    explicit ObjectResolver(std::vector<GameObject*> roots, bool templateRoot)
        : mRoots(std::move(roots)), mTemplate(templateRoot) {}
    // The object a {"ref": path} value names; nullptr for null; throws
    // SceneDocumentError for a path that names nothing.
    GameObject* Resolve(const nlohmann::json& value) const;

private:
    std::vector<GameObject*> mRoots;
    bool mTemplate;
};

}  // namespace gs
