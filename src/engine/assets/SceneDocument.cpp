/*
 * Turns JSON object trees into live game objects in two passes. Build makes the detached objects
 * and their components and only notes where each one's fields lie; ApplyAll sets those fields once
 * the whole document is built, so a reference can name an object that comes later in it. Only then
 * are the roots adopted into the world, so a document refused before that leaves no objects there.
 * The notes are raw pointers into the document and the new objects, so both must outlive ApplyAll.
 */
#include "engine/assets/SceneDocument.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gs {

namespace {
// A component whose fields are still to be set. It owns nothing: the component belongs to its
// object and the fields to the caller's document.
struct Pending {
    Component* component;
    const nlohmann::json* fields;
};

// Deeper trees than any real layout are refused before they exhaust the stack
// (building, waking and tearing down all walk the tree recursively).
constexpr int kMaxDepth = 256;

// Makes one object and, by recursion, its subtree. After a throw the two lists may point at
// objects already released, so they must not be used then.
std::shared_ptr<GameObject> Build(const nlohmann::json& doc, std::vector<Pending>& pending,
                                  std::vector<std::pair<Transform*, const nlohmann::json*>>& transforms,
                                  int depth = 0) {
    if (!doc.is_object()) throw SceneDocumentError("an object must be a JSON object");
    // The root has depth 0, so 257 nested objects pass and the next level throws.
    if (depth > kMaxDepth)
        throw SceneDocumentError("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string name = "GameObject";
    if (auto n = doc.find("name"); n != doc.end()) {
        if (!n->is_string()) throw SceneDocumentError("an object's 'name' must be a string");
        name = n->get<std::string>();
    }
    bool rect = false;
    if (auto r = doc.find("rect"); r != doc.end()) {
        if (!r->is_boolean()) throw SceneDocumentError("'" + name + "': 'rect' must be true or false");
        rect = r->get<bool>();
    }
    // The kind of transform is fixed when the object is made, so the list is searched before
    // NewDetached. A RectTransform entry wins even over "rect": false.
    if (auto comps = doc.find("components"); comps != doc.end() && comps->is_array())
        for (const auto& c : *comps)
            if (c.is_object() && c.contains("type") && c["type"] == "RectTransform") rect = true;
    auto go = World::NewDetached(name, rect);
    if (auto a = doc.find("active"); a != doc.end()) {
        if (!a->is_boolean()) throw SceneDocumentError("'" + name + "': 'active' must be true or false");
        if (!a->get<bool>()) go->SetActive(false);
    }
    if (auto t = doc.find("tag"); t != doc.end()) {
        if (!t->is_string()) throw SceneDocumentError("'" + name + "': 'tag' must be a string");
        go->SetTag(t->get<std::string>());
    }
    if (auto l = doc.find("layer"); l != doc.end()) {
        // Read as long long, so that 4294967296 is seen as out of range and not narrowed to 0
        // first.
        if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31)
            throw SceneDocumentError("'" + name + "': 'layer' must be a whole number from 0 to 31");
        go->SetLayer(l->get<int>());
    }
    if (auto t = doc.find("transform"); t != doc.end()) transforms.push_back({go->transform(), &*t});
    if (auto comps = doc.find("components"); comps != doc.end()) {
        if (!comps->is_array()) throw SceneDocumentError("'" + name + "': 'components' must be an array");
        for (const auto& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw SceneDocumentError("'" + name + "': a component needs a \"type\" string");
            std::string type = c["type"].get<std::string>();
            // The object already has its transform, so such an entry adds no component. Its fields
            // are queued after those of "transform" and so are applied later.
            if (type == "RectTransform" || type == "Transform") {
                if (auto f = c.find("fields"); f != c.end()) transforms.push_back({go->transform(), &*f});
                continue;
            }
            auto comp = ComponentRegistry::Create(type);
            if (!comp) throw SceneDocumentError("'" + name + "': unknown component type '" + type + "'");
            // Switched off before it is attached, so the object never holds it enabled. A value
            // that is not a boolean is ignored.
            if (auto e = c.find("enabled"); e != c.end() && e->is_boolean() && !e->get<bool>()) comp->SetEnabled(false);
            Component* raw = go->AddComponent(std::move(comp));
            if (auto f = c.find("fields"); f != c.end()) pending.push_back({raw, &*f});
        }
    }
    if (auto kids = doc.find("children"); kids != doc.end()) {
        if (!kids->is_array()) throw SceneDocumentError("'" + name + "': 'children' must be an array");
        // Each child is complete with its own subtree when it is attached, and children keep the
        // document's order.
        for (const auto& k : *kids) World::AttachDetachedChild(go.get(), Build(k, pending, transforms, depth + 1));
    }
    return go;
}

// Transforms go first for the whole document, so a component's ApplyFields already finds the
// written transform values in place, on its own object and on others.
void ApplyAll(const std::vector<Pending>& pending,
              const std::vector<std::pair<Transform*, const nlohmann::json*>>& transforms, const ObjectResolver& refs) {
    for (const auto& [t, f] : transforms) t->ApplyFields(*f, refs);
    for (const auto& p : pending) p.component->ApplyFields(*p.fields, refs);
}
}  // namespace

GameObject* SceneDocument::InstantiateTemplate(const nlohmann::json& doc, Transform* parent,
                                               const std::string& nameOverride) {
    std::vector<Pending> pending;
    std::vector<std::pair<Transform*, const nlohmann::json*>> transforms;
    std::shared_ptr<GameObject> root;
    try {
        root = Build(doc, pending, transforms);
        // Renamed before adoption, so the instance's own first steps see the new name.
        if (!nameOverride.empty()) root->SetName(nameOverride);
        ObjectResolver refs({root.get()}, true, &AssetBundle::FindLoadedAsset);
        ApplyAll(pending, transforms, refs);
    } catch (const nlohmann::json::exception& e) {
        // A component's field reader met a value of a shape it did not expect.
        throw SceneDocumentError(e.what());
    }
    World::CallScope scope;  // the instance's own steps may destroy it
    GameObject* instance = World::Main().Adopt(std::move(root), parent);
    return instance->IsDestroyed() ? nullptr : instance;
}

// A document without "objects" is an empty scene: `beforeAdopt` still runs and the result is
// empty.
std::vector<GameObject*> SceneDocument::InstantiateScene(const nlohmann::json& doc,
                                                         const std::function<void()>& beforeAdopt) {
    if (!doc.is_object()) throw SceneDocumentError("a scene must be a JSON object");
    std::vector<Pending> pending;
    std::vector<std::pair<Transform*, const nlohmann::json*>> transforms;
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<GameObject*> raw;
    try {
        if (auto objs = doc.find("objects"); objs != doc.end()) {
            if (!objs->is_array()) throw SceneDocumentError("scene 'objects' must be an array");
            for (const auto& o : *objs) roots.push_back(Build(o, pending, transforms));
        }
        // Taken while `roots` still owns the objects, as the moves into Adopt below empty those
        // pointers.
        for (auto& r : roots) raw.push_back(r.get());
        ObjectResolver refs(raw, false, &AssetBundle::FindLoadedAsset);
        ApplyAll(pending, transforms, refs);
    } catch (const nlohmann::json::exception& e) {
        throw SceneDocumentError(e.what());
    }
    World::CallScope scope;
    // Must come before the first Adopt, or the new roots would be in the world for whatever the
    // callback clears.
    if (beforeAdopt) beforeAdopt();
    for (auto& r : roots) World::Main().Adopt(std::move(r));
    // Checked only after the last Adopt, since a later root's steps may destroy an earlier root.
    std::erase_if(raw, [](GameObject* go) { return go->IsDestroyed(); });
    return raw;
}

}  // namespace gs
