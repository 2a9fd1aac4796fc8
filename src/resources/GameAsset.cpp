/*
 * Keeps the named objects of one pack in a vector searched from the front, so recording order
 * decides which pair is found. Lookups go by name or by object address; the address form is how
 * the resource manager finds the pack an object came from.
 */
#include "resources/GameAsset.h"

#include <algorithm>

namespace gs {

std::shared_ptr<Object> GameAsset::GetAsset(const std::optional<std::string>& name) const {
    if (!name || name->empty()) return nullptr;
    for (const auto& [k, v] : mAssetDic)
        if (k == *name) return v;
    return nullptr;
}

void GameAsset::AddAsset(const std::string& name, std::shared_ptr<Object> asset) {
    // Without this test a second pair of the same name would be stored but stay hidden behind the
    // first.
    if (ContainsAsset(name)) return;
    mAssetDic.emplace_back(name, std::move(asset));
}

bool GameAsset::ContainsAsset(const std::string& name) const {
    return std::any_of(mAssetDic.begin(), mAssetDic.end(), [&](const auto& p) { return p.first == name; });
}

bool GameAsset::ContainsAsset(const Object* asset) const {
    return std::any_of(mAssetDic.begin(), mAssetDic.end(), [&](const auto& p) { return p.second.get() == asset; });
}

void GameAsset::RemoveAsset(const std::string& name) {
    auto it = std::find_if(mAssetDic.begin(), mAssetDic.end(), [&](const auto& p) { return p.first == name; });
    if (it != mAssetDic.end()) mAssetDic.erase(it);
}

void GameAsset::RemoveAsset(const Object* asset) {
    auto it = std::find_if(mAssetDic.begin(), mAssetDic.end(), [&](const auto& p) { return p.second.get() == asset; });
    if (it != mAssetDic.end()) mAssetDic.erase(it);
}

}  // namespace gs
