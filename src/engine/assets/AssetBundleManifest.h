#pragma once
// The dependency manifest of a set of packs: each pack's direct
// dependencies, and the full (direct and indirect) list on request.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace gs {

class AssetBundleManifest : public Object {
public:
    explicit AssetBundleManifest(std::map<std::string, std::vector<std::string>> direct)
        : Object("AssetBundleManifest"), mDirect(std::move(direct)) {}
    static constexpr std::string_view kTypeName = "AssetBundleManifest";
    std::string_view TypeName() const override { return kTypeName; }

    // Every pack `path` depends on, directly or indirectly, each once, in the
    // order of a depth-first walk of the declared lists. Cycles end the walk.
    std::vector<std::string> GetAllDependencies(const std::string& path) const;
    std::vector<std::string> GetDirectDependencies(const std::string& path) const;
    std::vector<std::string> GetAllAssetBundles() const;

    const std::map<std::string, std::vector<std::string>>& direct() const { return mDirect; }

private:
    std::map<std::string, std::vector<std::string>> mDirect;
};

}  // namespace gs
