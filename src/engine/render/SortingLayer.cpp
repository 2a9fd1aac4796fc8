/*
 * Holds the one table of sorting layers for the process. A layer's index in the vector is its
 * drawing value, while the map remembers the id of names no longer in use. Lookups scan the vector
 * alone, so a dropped layer is unknown until SetLayers names it again, with its old id.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <map>

namespace gs {

namespace {
struct Layers {
    std::vector<std::pair<std::string, int>> order{{"Default", 0}};  // name, id
    std::map<std::string, int> ids{{"Default", 0}};                 // every name ever given an id
    int nextId = 1;
};
Layers& L() {
    static Layers l;
    return l;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    Layers& l = L();
    l.order.clear();
    auto add = [&](const std::string& n) {
        // A repeated name keeps its first place.
        if (std::any_of(l.order.begin(), l.order.end(), [&](const auto& e) { return e.first == n; })) return;
        auto [it, fresh] = l.ids.try_emplace(n, l.nextId);
        if (fresh) ++l.nextId;
        l.order.emplace_back(n, it->second);
    };
    // On a fresh table, {"Back", "Default", "Front"} gives ids 1, 0, 2 and drawing values 0, 1, 2,
    // so an id is not a place in the order.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) add("Default");
    for (const auto& n : names)
        if (!n.empty()) add(n);
}

std::vector<std::string> SortingLayer::LayerNames() {
    std::vector<std::string> out;
    for (const auto& e : L().order) out.push_back(e.first);
    return out;
}

int SortingLayer::NameToID(const std::string& name) {
    for (const auto& e : L().order)
        if (e.first == name) return e.second;
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    for (const auto& e : L().order)
        if (e.second == id) return e.first;
    return "";
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& order = L().order;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].second == id) return static_cast<int>(i);
    return 0;
}

}  // namespace gs
