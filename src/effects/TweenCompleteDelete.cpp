#include "effects/TweenCompleteDelete.h"

namespace gs {

TweenCompleteDelete::TweenCompleteDelete(Function fn, std::uint64_t identity) {
    if (fn) mEntries.push_back({std::move(fn), identity});
}

void TweenCompleteDelete::operator()(const lua::LuaRef& table) const {
    // A function may change the list (or the component holding it) while it
    // runs: call a snapshot.
    auto snapshot = mEntries;
    for (const Entry& e : snapshot) e.fn(table);
}

void TweenCompleteDelete::Combine(const TweenCompleteDelete& other) {
    mEntries.insert(mEntries.end(), other.mEntries.begin(), other.mEntries.end());
}

void TweenCompleteDelete::Remove(std::uint64_t identity) {
    if (identity == 0) return;
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (it->identity == identity) {
            mEntries.erase(std::next(it).base());
            return;
        }
}

}  // namespace gs
