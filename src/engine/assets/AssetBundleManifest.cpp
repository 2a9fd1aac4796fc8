/*
 * Answers dependency queries from the map of direct lists. The full list comes from a walk that
 * keeps pointers into that map, so the map must not change while it runs.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <set>

namespace gs {

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& path) const {
    std::vector<std::string> out;
    // Seeding with the start keeps a pack out of its own list: with a needing b and b needing a,
    // asking for a gives just b.
    std::set<std::string> seen{path};
    // Iterative depth-first walk so that a deep chain cannot exhaust the stack.
    std::vector<std::pair<const std::vector<std::string>*, std::size_t>> stack;
    if (auto it = mDirect.find(path); it != mDirect.end()) stack.push_back({&it->second, 0});
    while (!stack.empty()) {
        auto& [list, i] = stack.back();
        if (i >= list->size()) {
            stack.pop_back();
            continue;
        }
        // The position advances before any push, because a push may move the stack's storage and
        // leave `i` dangling; `dep` lives in the map and stays valid.
        const std::string& dep = (*list)[i++];
        if (!seen.insert(dep).second) continue;
        out.push_back(dep);
        if (auto it = mDirect.find(dep); it != mDirect.end()) stack.push_back({&it->second, 0});
    }
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& path) const {
    auto it = mDirect.find(path);
    return it == mDirect.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : mDirect) out.push_back(k);
    return out;
}

}  // namespace gs
