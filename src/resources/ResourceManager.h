#pragma once
// The registry of open packs, with their dependency manifest and use counts;
// synchronous loads, release by use count, instances made from loaded
// templates, the full clean-up, and the loading of enciphered scripts. Main
// thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "resources/GameAsset.h"
#include "resources/LoadTask.h"
#include "shell/Singleton.h"

namespace gs {

class ResourceManager : public Singleton<ResourceManager> {
public:
    // Loads the manifest; empty registry and instance map.
    ResourceManager();

    // Opens the pack "resources" (writable copy first) and keeps its object
    // "AssetBundleManifest"; the pack itself is closed at once.
    void LoadManifest();
    const std::shared_ptr<AssetBundleManifest>& GetManifest() const { return mManifest; }

    // The first record with exactly this path, or nullptr.
    std::shared_ptr<GameAsset> GetGameAsset(const std::string& assetPath) const;
    void AddGameAsset(std::shared_ptr<GameAsset> asset);
    // Status Decrept, then out of the registry.
    void RemoveGameAsset(const std::shared_ptr<GameAsset>& asset);
    // Finds or makes the record, stores `depends` if it has none yet, and
    // counts one more use.
    std::shared_ptr<GameAsset> PrepareGameAsset(const std::string& assetPath,
                                                const std::optional<std::vector<std::string>>& depends);

    // Loads an object (one more use of its pack; its dependencies gain a use
    // only when the pack is new). Nothing when the pack or object is missing.
    std::shared_ptr<Object> LoadAssetSyncAtPath(const std::string& assetPath, const std::optional<std::string>& assetName);
    // Opens the record's pack if needed and takes the object from it.
    std::shared_ptr<Object> LoadAssetSyncInBundle(const std::string& assetPath,
                                                  const std::optional<std::string>& assetName,
                                                  const std::optional<std::vector<std::string>>& depends = std::nullopt);
    // Gives back one use of the pack holding `object`; the last use closes it
    // and releases its dependencies.
    void UnloadAsset(const Object* object);

    // Clones a loaded template into the scene; the pack gains a use.
    GameObject* CreateGameObject(const std::shared_ptr<Object>& object);
    // Destroys an instance made by CreateGameObject and gives its use back;
    // anything else is left alone.
    void DestroyGameObject(GameObject* instance);
    // Closes every pack with its objects and forgets all records and instances.
    void CleanAllForGc();

    // Asynchronous loads, run by the ResourceBehaviour on the root object
    // "GameManager". The callback gets the object, or nothing when the pack or
    // object is missing; a load without a name only opens the pack and never
    // calls back.
    void LoadAsset(const std::string& assetPath, const std::optional<std::string>& assetName, LoadTaskCallBack func);
    // Loads a template and makes an instance, which alone holds the pack.
    void CreateGameObject(const std::string& assetPath, const std::optional<std::string>& assetName,
                          CreateGameObjectCallBack func);
    // Starts a scene load unless one runs; the callback gets (false, progress)
    // once per frame and (true, 1.0) once at the end.
    void LoadScene(const std::string& scenePath, const std::string& sceneName, LoadSceneProgressCallBack func);
    // A scene load runs or an object load is listed.
    bool IsBusy() const;
    // Called once, when the next object load to end leaves nothing loading.
    void RegistLuaDisconnectHandle(std::function<void()> handle) { mLuaCheckDisconnect = std::move(handle); }
    void AddLoadTask(const std::shared_ptr<LoadTask>& task);
    void RemoveLoadTask(const std::shared_ptr<LoadTask>& task);
    // Leaves the list without the disconnect check (a routine that was stopped).
    void DropLoadTask(const std::shared_ptr<LoadTask>& task);
    // The default completion: does nothing.
    static void LoadTaskFinishCallBack(std::shared_ptr<Object>) {}
    LoadSceneTask& GetLoadSceneTask() { return mLoadSceneTask; }
    const std::vector<std::shared_ptr<LoadTask>>& LoadTasks() const { return mLoadTaskList; }
    // Gives back one use of a record, closing its pack and dropping it when
    // nothing else uses it.
    void ReleaseUse(const std::shared_ptr<GameAsset>& record);

    // The custom loader of the Lua environment: module name to script bytes,
    // or nothing when no pack holds it. Throws CipherError for a script that
    // does not decipher.
    std::optional<std::string> LuaAssetCustomLoader(const std::string& filePath);
    // The pack path the custom loader opens for a module name.
    static std::string ModuleAssetPath(const std::string& filePath);
    // Where the custom loader looks for a module, in words: the pack path and
    // the two resources directories, or the source tree's file.
    static std::string DescribeScriptSearch(const std::string& filePath);
    // Script path (with extension) to its source; `name` receives the text
    // object's name. "" when missing.
    std::string LoadLuaScript(const std::string& filePath, std::string& name);

    // The full dependency list of a pack, or nothing without a manifest.
    std::optional<std::vector<std::string>> DependenciesOf(const std::string& assetPath) const;
    // Opens a pack by relative path: the writable copy if it exists, else the
    // package's.
    static std::shared_ptr<AssetBundle> OpenPack(const std::string& assetPath);
    static std::string PackFilePath(const std::string& assetPath);
    // The error line for a pack, or an asset of it, that no pack holds.
    static void LogMissing(const std::string& assetPath, const std::optional<std::string>& assetName);
    // Plain scripts are read in the editor while the writable resources
    // directory is missing or holds nothing but the log.
    static bool ReadsPlainScripts();

    const std::vector<std::shared_ptr<GameAsset>>& GameAssets() const { return mGameAssetList; }
    std::size_t InstanceCount() const { return mGameObjectMap.size(); }

private:
    struct Instance {
        Handle<GameObject> instance;
        std::shared_ptr<Object> source;
    };

    std::shared_ptr<AssetBundleManifest> mManifest;
    std::vector<std::shared_ptr<GameAsset>> mGameAssetList;
    std::unordered_map<std::int64_t, Instance> mGameObjectMap;  // by instance id
    bool mSaidNoManifest = false;
    LoadSceneTask mLoadSceneTask;
    std::vector<std::shared_ptr<LoadTask>> mLoadTaskList;
    std::function<void()> mLuaCheckDisconnect;
    bool mSaidNoRunner = false;

    class ResourceBehaviour* Runner();
};

}  // namespace gs
