/*
 * Opens packs, hands out their objects and closes a pack when its last use ends. mGameAssetList
 * holds one use-counted record per lower-case pack path; PrepareGameAsset adds a use, and
 * UnloadAsset or ReleaseUse gives it back. Synchronous loads run to the end here, while
 * asynchronous ones become tasks for the ResourceBehaviour found by Runner. Cloned objects hold a
 * use of their own until DestroyGameObject, and script loading is built on the synchronous path.
 */
#include "resources/ResourceManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/SourceTree.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/World.h"
#include "resources/ResourceBehaviour.h"
#include "shell/Common.h"
#include "shell/LogManager.h"
#include "shell/PlatformProfile.h"
#include "shell/ScriptCipher.h"

namespace gs {

namespace {
// "Encrypts/ui/Main.txt" gives "Main.txt"; a path without a slash comes back whole.
std::string LastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

ResourceManager::ResourceManager() { LoadManifest(); }

void ResourceManager::LogMissing(const std::string& assetPath, const std::optional<std::string>& assetName) {
    if (assetName) {
        LogManager::GetInstance().LogError("missing resource {asset_path : " + assetPath + ", asset_name : " + *assetName + "}");
    } else {
        LogManager::GetInstance().LogError("missing resource {asset_path : " + assetPath + "}");
    }
}

std::string ResourceManager::PackFilePath(const std::string& assetPath) {
    auto order = Common::ResourceReadOrder(assetPath, LoadUpdateAssetType::AllAsset, false);
    std::error_code ec;
    // Only the first candidate is tested. The last is returned unchecked, so a pack that is in
    // neither place shows up as a failed open. The error code keeps a failed file query from
    // throwing.
    if (std::filesystem::is_regular_file(order.front(), ec)) return order.front();
    return order.back();
}

std::shared_ptr<AssetBundle> ResourceManager::OpenPack(const std::string& assetPath) {
    return AssetBundle::LoadFromFile(PackFilePath(assetPath));
}

// The manifest pack is opened and closed here without a record, so it never appears in the
// registry or its use counts.
void ResourceManager::LoadManifest() {
    auto pack = OpenPack("resources");
    if (pack) {
        mManifest = std::dynamic_pointer_cast<AssetBundleManifest>(pack->LoadAsset("AssetBundleManifest"));
        pack->Unload(false);  // the manifest object stays in memory
    }
    if (!mManifest && !mSaidNoManifest) {
        mSaidNoManifest = true;
        LogManager::GetInstance().LogDebug("no pack manifest found: packs load without dependencies");
    }
}

// nullopt means there is no manifest, which differs from an empty list: PrepareGameAsset then
// leaves mDepends unset, and a later call can still fill it.
std::optional<std::vector<std::string>> ResourceManager::DependenciesOf(const std::string& assetPath) const {
    if (!mManifest) return std::nullopt;
    return mManifest->GetAllDependencies(assetPath);
}

// The comparison is exact, so callers pass the lower-case path under which the record was made.
std::shared_ptr<GameAsset> ResourceManager::GetGameAsset(const std::string& assetPath) const {
    for (const auto& a : mGameAssetList)
        if (a->mAssetPath == assetPath) return a;
    return nullptr;
}

void ResourceManager::AddGameAsset(std::shared_ptr<GameAsset> asset) {
    if (asset) mGameAssetList.push_back(std::move(asset));
}

void ResourceManager::RemoveGameAsset(const std::shared_ptr<GameAsset>& asset) {
    if (!asset) return;
    // A load still waiting on this record holds its own pointer to it and learns from this status
    // that the pack will not open.
    asset->mStatus = GameAssetStatus::Decrept;
    auto it = std::find(mGameAssetList.begin(), mGameAssetList.end(), asset);
    if (it != mGameAssetList.end()) mGameAssetList.erase(it);
}

std::shared_ptr<GameAsset> ResourceManager::PrepareGameAsset(const std::string& assetPath,
                                                             const std::optional<std::vector<std::string>>& depends) {
    auto record = GetGameAsset(assetPath);
    if (!record) {
        record = std::make_shared<GameAsset>(assetPath);
        AddGameAsset(record);
    }
    if (depends && !record->mDepends) record->mDepends = depends;
    // Every call counts as one use, for a new record as for a known one, and the caller must see
    // that it is given back.
    ++record->mRefUseCnt;
    return record;
}

std::shared_ptr<Object> ResourceManager::LoadAssetSyncAtPath(const std::string& path,
                                                             const std::optional<std::string>& assetName) {
    std::string assetPath = AsciiLower(path);
    auto depends = DependenciesOf(assetPath);
    auto record = PrepareGameAsset(assetPath, depends);
    // Dependencies gain a use only when this record is first opened. Three loads of one pack leave
    // its own count at 3 but add just 1 to each dependency, which matches UnloadAsset: it touches
    // the dependencies only when the last use goes.
    if (record->mStatus == GameAssetStatus::Init) {
        record->mStatus = GameAssetStatus::Load;
        if (depends) {
            for (const auto& d : *depends) {
                auto dep = PrepareGameAsset(d, std::nullopt);
                // A dependency that has already been begun only gains the use. One that fails to
                // open is logged, and the main load still goes on.
                if (dep->mStatus == GameAssetStatus::Init) {
                    dep->mStatus = GameAssetStatus::Load;
                    LoadAssetSyncInBundle(d, std::nullopt);
                }
            }
        }
    } else if (record->mStatus == GameAssetStatus::Decrept) {
        return nullptr;
    }
    // Also reached while an asynchronous load is still opening the pack; the pack is then opened
    // here at once, and that load later keeps this handle.
    return LoadAssetSyncInBundle(assetPath, assetName);
}

std::shared_ptr<Object> ResourceManager::LoadAssetSyncInBundle(const std::string& assetPath,
                                                               const std::optional<std::string>& assetName,
                                                               const std::optional<std::vector<std::string>>&) {
    auto record = GetGameAsset(assetPath);
    if (!record) return nullptr;
    // The handle is tested and not the status, because an asynchronous load sets Ready before its
    // pack is open.
    if (!record->mAssetBundle) {
        auto bundle = OpenPack(assetPath);
        if (!bundle) {
            RemoveGameAsset(record);
            LogMissing(assetPath, assetName);
            return nullptr;
        }
        record->mAssetBundle = std::move(bundle);
        record->mStatus = GameAssetStatus::Ready;
    }
    // A call without a name only opens the pack, so nullptr here does not mean failure.
    if (!assetName) return nullptr;
    std::shared_ptr<Object> object;
    // Image packs are searched by object name over all their contents. When nothing matches,
    // nothing is recorded, whereas the other branch also records an empty result.
    if (assetPath.ends_with(".png")) {
        for (auto& candidate : record->mAssetBundle->LoadAllAssets()) {
            if (candidate->GetName() == *assetName) {
                object = std::move(candidate);
                break;
            }
        }
        if (!object) return nullptr;
    } else {
        object = record->mAssetBundle->LoadAsset(*assetName);
    }
    // UnloadAsset finds the pack by this object's address; unrecorded, the object could not be
    // used to give its use back.
    record->AddAsset(*assetName, object);
    return object;
}

// Gives back one use of the first pack that records the object; an object no record holds changes
// nothing. With a count of 2 the count drops to 1 and all stays open. With a count of 1 the pack
// is closed, and each listed dependency either loses one use or, at its own last use, is closed
// too.
void ResourceManager::UnloadAsset(const Object* object) {
    if (!object) return;
    std::shared_ptr<GameAsset> holder;
    for (const auto& a : mGameAssetList) {
        if (a->ContainsAsset(object)) {
            holder = a;
            break;
        }
    }
    if (!holder) return;
    if (holder->mRefUseCnt > 1) {
        --holder->mRefUseCnt;
        return;
    }
    holder->RemoveAsset(object);
    // Packs are marked first and erased afterwards, so mGameAssetList does not change while the
    // loops above walk it.
    std::vector<GameAsset*> marked{holder.get()};
    if (holder->mDepends) {
        for (const auto& d : *holder->mDepends) {
            for (const auto& a : mGameAssetList) {
                if (a->mAssetPath != d) continue;
                if (a->mRefUseCnt > 1) {
                    --a->mRefUseCnt;
                } else {
                    marked.push_back(a.get());
                }
            }
        }
    }
    // Running from the back keeps the indices still to be visited valid after an erase.
    for (std::size_t i = mGameAssetList.size(); i-- > 0;) {
        GameAsset* a = mGameAssetList[i].get();
        if (std::find(marked.begin(), marked.end(), a) == marked.end()) continue;
        if (a->mAssetBundle) {
            a->mStatus = GameAssetStatus::Decrept;
            a->mAssetBundle->Unload(true);
            a->mAssetBundle.reset();
        }
        mGameAssetList.erase(mGameAssetList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The clone adds a use to the pack that records its template, so the pack stays open after the
// load's own use is given back.
GameObject* ResourceManager::CreateGameObject(const std::shared_ptr<Object>& object) {
    if (!object || object->IsDestroyed()) return nullptr;
    auto prefab = std::dynamic_pointer_cast<Prefab>(object);
    if (!prefab) return nullptr;  // only templates can be cloned into the scene
    GameObject* instance = nullptr;
    try {
        instance = SceneDocument::InstantiateTemplate(prefab->document(), nullptr, prefab->GetName() + "(Clone)");
    } catch (const std::exception& e) {
        LogManager::GetInstance().LogError("cannot instantiate template " + prefab->GetName() + ": " + e.what());
        return nullptr;
    }
    if (!instance) return nullptr;  // its own steps destroyed it at once
    for (const auto& a : mGameAssetList) {
        if (a->ContainsAsset(object.get())) {
            ++a->mRefUseCnt;
            break;
        }
    }
    // The entry keeps the template alive and lets DestroyGameObject find which use to return.
    mGameObjectMap[instance->GetInstanceID()] = {instance, object};
    return instance;
}

void ResourceManager::DestroyGameObject(GameObject* instance) {
    if (!instance) return;
    auto it = mGameObjectMap.find(instance->GetInstanceID());
    // Objects not created through this manager are left alone; they are not destroyed either.
    if (it == mGameObjectMap.end()) return;
    // The source is moved out because UnloadAsset needs it after the entry is gone. Erasing before
    // Destroy means a repeated call for the same instance during destruction finds nothing and
    // cannot return the use twice.
    auto source = std::move(it->second.source);
    mGameObjectMap.erase(it);
    World::Main().Destroy(instance);
    UnloadAsset(source.get());
}

// Closes every open pack whatever its use count. Instances are forgotten but not destroyed, so a
// later DestroyGameObject on one of them does nothing.
void ResourceManager::CleanAllForGc() {
    for (const auto& a : mGameAssetList) {
        if (a->mAssetBundle) {
            a->mAssetBundle->Unload(true);
            a->mAssetBundle.reset();
        }
    }
    mGameAssetList.clear();
    mGameObjectMap.clear();
}

// Looked up on each call, so a component added later is picked up; the error is logged only once.
ResourceBehaviour* ResourceManager::Runner() {
    GameObject* root = World::Main().Find("GameManager");
    ResourceBehaviour* runner = root ? root->GetComponent<ResourceBehaviour>() : nullptr;
    if (!runner && !mSaidNoRunner) {
        mSaidNoRunner = true;
        LogManager::GetInstance().LogError(
            "no ResourceBehaviour on the object GameManager: asynchronous loads and scene loads do not run");
    }
    return runner;
}

void ResourceManager::LoadAsset(const std::string& assetPath, const std::optional<std::string>& assetName,
                                LoadTaskCallBack func) {
    if (!func) func = &ResourceManager::LoadTaskFinishCallBack;
    auto task = std::make_shared<LoadTask>(AsciiLower(assetPath), assetName, std::move(func));
    ResourceBehaviour* runner = Runner();
    // The task is not listed yet, so IsBusy does not change; the callback is not called.
    if (!runner) return;
    // Listed before the start, so that a load which ended within StartLoadTask would still find
    // its entry to remove.
    AddLoadTask(task);
    runner->StartLoadTask(task);
}

void ResourceManager::CreateGameObject(const std::string& assetPath, const std::optional<std::string>& assetName,
                                       CreateGameObjectCallBack func) {
    // The callback captures this, so the manager must outlive the load.
    LoadAsset(assetPath, assetName, [this, func = std::move(func)](std::shared_ptr<Object> object) {
        if (!object) {
            if (func) func(nullptr);
            return;
        }
        GameObject* instance = CreateGameObject(object);
        // Gives back the load's use. The count goes from 1 to 2 with the clone and back to 1 here,
        // which belongs to the instance; if cloning failed, it was still 1 and the pack closes.
        UnloadAsset(object.get());
        if (func) func(instance);
    });
}

void ResourceManager::LoadScene(const std::string& scenePath, const std::string& sceneName,
                                LoadSceneProgressCallBack func) {
    // A request made while another scene load is under way is dropped, and its callback is never
    // called.
    if (mLoadSceneTask.mStatus != TaskStatus::Finished) return;
    mLoadSceneTask.mSceneName = sceneName;
    mLoadSceneTask.mScenePath = AsciiLower(scenePath);
    mLoadSceneTask.mProgressCallBack = std::move(func);
    // Must be set before the runner is called, which ignores a task in any other status.
    mLoadSceneTask.mStatus = TaskStatus::Start;
    if (ResourceBehaviour* runner = Runner()) {
        runner->StartLoadSceneTask(mLoadSceneTask);
    } else {
        // Nothing will ever run it: a task left in Start would keep IsBusy
        // true for good.
        mLoadSceneTask.mStatus = TaskStatus::Finished;
    }
}

bool ResourceManager::IsBusy() const {
    return mLoadSceneTask.mStatus != TaskStatus::Finished || !mLoadTaskList.empty();
}

void ResourceManager::AddLoadTask(const std::shared_ptr<LoadTask>& task) {
    if (std::find(mLoadTaskList.begin(), mLoadTaskList.end(), task) == mLoadTaskList.end()) mLoadTaskList.push_back(task);
}

// Takes the task off the list without running mLuaCheckDisconnect; a load that is stopped early
// leaves this way.
void ResourceManager::DropLoadTask(const std::shared_ptr<LoadTask>& task) {
    auto it = std::find(mLoadTaskList.begin(), mLoadTaskList.end(), task);
    if (it != mLoadTaskList.end()) mLoadTaskList.erase(it);
}

void ResourceManager::RemoveLoadTask(const std::shared_ptr<LoadTask>& task) {
    DropLoadTask(task);
    if (mLuaCheckDisconnect && !IsBusy()) {
        // The handler is cleared before it runs, so it fires once, and one that it sets itself is
        // not lost.
        auto handle = std::move(mLuaCheckDisconnect);
        mLuaCheckDisconnect = nullptr;
        handle();
    }
}

// Returns a use by record, for loads that have no object to name. Dependencies are not followed,
// so the caller releases each record it has used.
void ResourceManager::ReleaseUse(const std::shared_ptr<GameAsset>& record) {
    if (!record || record->mStatus == GameAssetStatus::Decrept) return;
    // An open that was begun and abandoned: let the next load take it over.
    if (!record->mAssetBundle && record->mStatus == GameAssetStatus::Ready) record->mStatus = GameAssetStatus::Init;
    // A count of 2 becomes 1 and the pack stays; a count of 1 becomes 0 and the pack is closed and
    // leaves the registry.
    if (--record->mRefUseCnt > 0) return;
    if (record->mAssetBundle) {
        record->mAssetBundle->Unload(true);
        record->mAssetBundle.reset();
    }
    RemoveGameAsset(record);
}

// Chooses both the script directory and whether the content is decrypted. A script load asks
// twice, so the answer must not change between the two.
bool ResourceManager::ReadsPlainScripts() {
    if (!Profile::IsEditor()) return false;
    // The log lives in the writable resources directory too, so the directory
    // exists from the first log line on; only what the hot update put there
    // makes it count.
    std::error_code ec;
    std::filesystem::directory_iterator it(Common::GetAssetsOutterPath(false, false), ec);
    // A directory that cannot be opened, for instance because it does not exist, counts as holding
    // no update.
    if (ec) return true;
    for (const auto& entry : it)
        if (entry.path().filename() != "game.log") return false;
    return true;
}

std::string ResourceManager::ModuleAssetPath(const std::string& filePath) {
    std::string rel = filePath;
    // Every dot becomes a slash, so the module name must come without an extension: "ui.main"
    // gives "ui/main.txt", but "ui.main.lua" would give "ui/main/lua.txt".
    std::replace(rel.begin(), rel.end(), '.', '/');
    rel += ".txt";
    return Common::PathCombine(ReadsPlainScripts() ? "Scripts" : "Encrypts", rel);
}

std::string ResourceManager::DescribeScriptSearch(const std::string& filePath) {
    // Lower-cased as LoadAssetSyncAtPath does it, so the text names the path that was really
    // tried.
    std::string packPath = AsciiLower(ModuleAssetPath(filePath));
    std::string inner = Common::PathCombine(Common::GetAssetsInnerPath(true, false), packPath);
    if (auto source = SourceTree::Describe(inner)) return *source;
    return "pack " + packPath + " in " + Common::GetAssetsOutterPath(true, false) + " and in " +
           Common::GetAssetsInnerPath(true, false);
}

std::optional<std::string> ResourceManager::LuaAssetCustomLoader(const std::string& filePath) {
    std::string assetPath = ModuleAssetPath(filePath);
    // The pack path is lower-cased inside the call, but the object name keeps its case: for
    // "ui.Main" the pack path ends in "ui/main.txt" and the object is "Main.txt".
    auto object = LoadAssetSyncAtPath(assetPath, LastComponent(assetPath));
    auto text = std::dynamic_pointer_cast<TextAsset>(object);
    if (!text) return std::nullopt;
    // Copied out before UnloadAsset, which closes the pack if this was its last use.
    std::string bytes = text->bytes();
    UnloadAsset(object.get());
    if (ReadsPlainScripts()) return bytes;
    return ScriptCipher::Decrypt(bytes);
}

// Unlike LuaAssetCustomLoader, this takes a file path with its extension and leaves dots alone. On
// failure it returns an empty string and leaves name empty.
std::string ResourceManager::LoadLuaScript(const std::string& filePath, std::string& name) {
    name.clear();
    std::string assetPath = Common::PathCombine(ReadsPlainScripts() ? "Scripts" : "Encrypts", filePath);
    auto object = LoadAssetSyncAtPath(assetPath, LastComponent(assetPath));
    auto text = std::dynamic_pointer_cast<TextAsset>(object);
    if (!text) return "";
    name = text->GetName();
    std::string content = text->text();
    UnloadAsset(object.get());
    if (ReadsPlainScripts()) return content;
    return ScriptCipher::Decrypt(content);
}

}  // namespace gs
