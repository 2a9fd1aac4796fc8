/*
 * Holds shared ownership of objects in one static list, where Keep adds an entry and Release
 * removes one.
 */
#include "engine/core/KeptObjects.h"

#include <algorithm>
#include <vector>

namespace gs {

namespace {
std::vector<std::shared_ptr<Object>>& Kept() {
    static std::vector<std::shared_ptr<Object>> kept;
    return kept;
}
}  // namespace

std::shared_ptr<Object> KeptObjects::Keep(std::shared_ptr<Object> obj) {
    // Duplicates are not filtered: an object kept twice needs two releases. Null is returned but
    // not stored.
    if (obj) Kept().push_back(obj);
    return obj;
}

bool KeptObjects::Release(const Object* obj) {
    auto& kept = Kept();
    auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p.get() == obj; });
    if (it == kept.end()) return false;
    // This may drop the last reference, so `obj` may dangle from here on.
    kept.erase(it);
    return true;
}

std::size_t KeptObjects::Count() { return Kept().size(); }

void KeptObjects::ResetForTests() { Kept().clear(); }

}  // namespace gs
