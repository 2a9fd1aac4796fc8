#pragma once
// The finish callback of the tween components: functions taking one Lua
// table (nil when none was registered), held as a multicast list. A
// function added with an identity (a Lua function's) can be taken out
// again with the same identity.
#include <cstdint>
#include <functional>
#include <vector>

#include "scripting/lua/LuaRef.h"

namespace gs {

class TweenCompleteDelete {
public:
    using Function = std::function<void(const lua::LuaRef& table)>;

    TweenCompleteDelete() = default;
    // One function (an empty one makes an empty callback).
    TweenCompleteDelete(Function fn, std::uint64_t identity = 0);  // NOLINT: a function converts

    explicit operator bool() const { return !mEntries.empty(); }
    // Calls the functions present when the call starts, in the order added.
    void operator()(const lua::LuaRef& table) const;
    // Appends every function of `other`.
    void Combine(const TweenCompleteDelete& other);
    // Takes out the last function added with this non-zero identity.
    void Remove(std::uint64_t identity);
    void Clear() { mEntries.clear(); }
    int Count() const { return static_cast<int>(mEntries.size()); }

private:
    struct Entry {
        Function fn;
        std::uint64_t identity;
    };
    std::vector<Entry> mEntries;
};

}  // namespace gs
