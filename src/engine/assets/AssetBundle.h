#pragma once
// An open asset pack: the engine's handle through which objects are taken
// from it, synchronously or through requests that complete in a later frame.
// Asking twice for the same entry gives the same object.
//
// Development targets may allow loose files: a file at a pack path that is
// not a pack serves as a pack holding one text object named after the file.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetPack.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace gs {

class AssetBundle : public Object {
public:
    // Opens a pack file; nullptr (and a console warning) when it cannot.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // Same, completing in a later frame.
    static std::shared_ptr<class AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

    // The object `name` of the open pack `pack` (a pack path, "ui/main";
    // empty: of any open pack, the first opened first), or nullptr. What
    // documents' {"asset": ...} references resolve through.
    static std::shared_ptr<Object> FindLoadedAsset(const std::string& pack, const std::string& name);

    // Makes the objects of a kind that a module above this one decodes (audio
    // clips): given an entry's name and bytes, the object, or nullptr with
    // the reason in `error`. Set at start; an entry of a kind without a
    // reader gives no object, with a console error.
    using KindReader = std::function<std::shared_ptr<Object>(const std::string& name, std::string bytes, std::string* error)>;
    static void SetKindReader(PackKind kind, KindReader reader);

    static void SetLooseFilesAllowed(bool allowed);
    static bool LooseFilesAllowed();

    AssetBundle(std::string path, AssetPack pack);
    ~AssetBundle() override;
    static constexpr std::string_view kTypeName = "AssetBundle";
    std::string_view TypeName() const override { return kTypeName; }

    const std::string& path() const { return mPath; }
    bool isOpen() const { return mOpen; }

    // The first object named `name`, or nullptr.
    std::shared_ptr<Object> LoadAsset(const std::string& name);
    // Every object, in the pack's order.
    std::vector<std::shared_ptr<Object>> LoadAllAssets();
    std::shared_ptr<class AssetBundleRequest> LoadAssetAsync(const std::string& name);
    std::shared_ptr<class AssetBundleRequest> LoadAllAssetsAsync();

    std::vector<std::string> GetAllAssetNames() const;
    // Names of the scenes the pack holds.
    std::vector<std::string> GetAllScenePaths() const;

    // Closes the pack; with `unloadAllLoadedObjects` the objects taken from it
    // are destroyed too. Idempotent.
    void Unload(bool unloadAllLoadedObjects);

private:
    std::shared_ptr<Object> Materialise(std::size_t index);
    std::shared_ptr<Object> MakeSprite(const std::string& name, const nlohmann::json& doc);

    std::string mPath;
    AssetPack mPack;
    std::vector<std::shared_ptr<Object>> mLoaded;  // by index
    bool mOpen = true;
};

class AssetBundleCreateRequest : public AsyncOperation {
public:
    explicit AssetBundleCreateRequest(std::string path) : mPath(std::move(path)) {}
    // The opened pack, or nullptr when it did not open (valid once done).
    const std::shared_ptr<AssetBundle>& assetBundle() const { return mBundle; }

protected:
    bool Step() override;

private:
    std::string mPath;
    std::shared_ptr<AssetBundle> mBundle;
};

class AssetBundleRequest : public AsyncOperation {
public:
    AssetBundleRequest(std::weak_ptr<AssetBundle> bundle, std::string name, bool all)
        : mBundle(std::move(bundle)), mName(std::move(name)), mAll(all) {}
    // The object asked for (nullptr if the pack has none of that name).
    const std::shared_ptr<Object>& asset() const { return mAsset; }
    // All objects (for LoadAllAssetsAsync).
    const std::vector<std::shared_ptr<Object>>& allAssets() const { return mAllAssets; }

protected:
    bool Step() override;

private:
    std::weak_ptr<AssetBundle> mBundle;
    std::string mName;
    bool mAll;
    std::shared_ptr<Object> mAsset;
    std::vector<std::shared_ptr<Object>> mAllAssets;
};

}  // namespace gs
