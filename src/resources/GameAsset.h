#pragma once
// One pack known to the resource manager: its path, its open handle, its
// dependencies, the objects taken from it by name, and its use count.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "resources/GameAssetStatus.h"

namespace gs {

class GameAsset {
public:
    explicit GameAsset(std::string assetPath) : mAssetPath(std::move(assetPath)) {}

    // The object recorded under `name`; nullptr for an absent or empty name
    // or one not recorded.
    std::shared_ptr<Object> GetAsset(const std::optional<std::string>& name) const;
    // Records the pair unless `name` is already a key (the first one stays).
    void AddAsset(const std::string& name, std::shared_ptr<Object> asset);
    bool ContainsAsset(const std::string& name) const;
    bool ContainsAsset(const Object* asset) const;
    void RemoveAsset(const std::string& name);
    // Removes the first pair, in recording order, whose value is `asset`.
    void RemoveAsset(const Object* asset);

    std::string mAssetPath;
    std::shared_ptr<AssetBundle> mAssetBundle;
    GameAssetStatus mStatus = GameAssetStatus::Init;
    std::optional<std::vector<std::string>> mDepends;
    std::int32_t mRefUseCnt = 0;
    // In recording order; a name may map to nothing (the pack gave nothing).
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> mAssetDic;
};

}  // namespace gs
