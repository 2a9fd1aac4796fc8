/*
 * Keeps one table from scene name to the pack that holds it, and replaces the world's scene with a
 * named one. The table holds weak pointers, so registering a scene does not keep its pack alive; a
 * load request holds a strong one while it runs. The immediate and the stepped load both end in
 * Load, which returns an error text that is empty on success.
 */
#include "engine/assets/SceneManager.h"

#include <map>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/World.h"

namespace gs {

namespace {
std::map<std::string, std::weak_ptr<AssetBundle>>& Scenes() {
    static std::map<std::string, std::weak_ptr<AssetBundle>> scenes;
    return scenes;
}
std::string& Active() {
    static std::string name;
    return name;
}

// Every failure returns before the active name is set. Steps that run while the new objects are
// adopted still see the old name.
std::string Load(const std::string& name) {
    auto it = Scenes().find(name);
    auto bundle = it == Scenes().end() ? nullptr : it->second.lock();
    if (!bundle || !bundle->isOpen()) return "no open pack holds scene '" + name + "'";
    auto scene = std::dynamic_pointer_cast<SceneAsset>(bundle->LoadAsset(name));
    if (!scene) return "scene '" + name + "' cannot be read";
    // The current scene goes only once the new one has been built: a bad
    // document leaves it as it was.
    try {
        SceneDocument::InstantiateScene(scene->document(), [] { World::Main().UnloadSceneObjects(); });
    } catch (const std::exception& e) {
        return "scene '" + name + "': " + e.what();
    }
    Active() = name;
    return {};
}
}  // namespace

// An unknown name leaves `mPack` null; the failure shows only when Step loads.
SceneLoadRequest::SceneLoadRequest(std::string name) : mName(std::move(name)) {
    auto it = Scenes().find(mName);
    if (it != Scenes().end()) mPack = it->second.lock();
}

bool SceneLoadRequest::Step() {
    // The first step only reports progress; the second does the whole load at once.
    if (++mSteps == 1) {
        SetProgress(0.5f);
        return false;
    }
    mError = Load(mName);
    if (!mError.empty()) World::ReportFailure(mError);
    // Dropped on failure too, so a finished request that someone keeps does not hold the pack.
    mPack.reset();
    return true;
}

std::shared_ptr<SceneLoadRequest> SceneManager::LoadSceneAsync(const std::string& name) {
    auto req = std::make_shared<SceneLoadRequest>(name);
    World::Main().Track(req);
    return req;
}

bool SceneManager::LoadScene(const std::string& name) {
    std::string error = Load(name);
    if (!error.empty()) World::ReportFailure(error);
    return error.empty();
}

const std::string& SceneManager::ActiveSceneName() { return Active(); }

bool SceneManager::HasScene(const std::string& name) {
    auto it = Scenes().find(name);
    return it != Scenes().end() && !it->second.expired();
}

void SceneManager::RegisterScene(const std::string& name, const std::shared_ptr<AssetBundle>& bundle) {
    // A name registered again goes to the later pack.
    Scenes()[name] = bundle;
}

void SceneManager::UnregisterScenes(const AssetBundle* bundle) {
    for (auto it = Scenes().begin(); it != Scenes().end();) {
        auto b = it->second.lock();
        // Entries whose pack is already gone are swept out as well.
        if (!b || b.get() == bundle) {
            it = Scenes().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace gs
