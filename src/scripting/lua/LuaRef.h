#pragma once
// LuaRef: keeps one Lua value (function, table, anything) alive from C++
// through a registry reference.
//
// Copies share the reference, so copying and destroying are safe on any
// thread; the last holder to let go queues the reference, and
// CollectReleased (main thread) frees it. Everything that touches the value
// itself (Push, Get, Set, Type, As) is main-thread only.
#include <memory>
#include <optional>
#include <string_view>

#include <lua.hpp>

#include "scripting/lua/LuaRuntime.h"

namespace gs::lua {

class LuaRef {
public:
    // Holds nothing (nil).
    LuaRef() = default;
    LuaRef(const LuaRef&) = default;
    LuaRef& operator=(const LuaRef&) = default;
    // A moved-from reference holds nothing.
    LuaRef(LuaRef&& o) noexcept : mCell(std::move(o.mCell)), mQueue(o.mQueue), mRef(o.mRef) { o.mQueue = nullptr; }
    LuaRef& operator=(LuaRef&& o) noexcept {
        mCell = std::move(o.mCell);
        mQueue = o.mQueue;
        mRef = o.mRef;
        o.mQueue = nullptr;
        return *this;
    }

    // References the value at idx; nil gives an empty ref. Leaves the stack as it was.
    static LuaRef FromStack(lua_State* L, int idx);
    // References the global `name` (raw read of the global table).
    static LuaRef Global(lua_State* L, std::string_view name);

    // Pushes the value; nil when empty or when the state has been closed.
    void Push(lua_State* L) const {
        if (mQueue && mQueue->Main())
            lua_rawgeti(L, LUA_REGISTRYINDEX, mRef);
        else
            lua_pushnil(L);
    }

    bool IsNil() const { return State() == nullptr; }
    explicit operator bool() const { return !IsNil(); }
    // The Lua type (LUA_TNIL, LUA_TTABLE, ...); LUA_TNIL when empty.
    int Type() const;
    bool IsFunction() const { return Type() == LUA_TFUNCTION; }
    bool IsTable() const { return Type() == LUA_TTABLE; }

    // value[field], metamethods included. Empty when the value cannot be
    // indexed or an __index handler fails (the failure goes to the sink).
    LuaRef Get(std::string_view field) const;
    // value[field] = v, metamethods included. False (error to the sink) when
    // the value cannot be indexed or a __newindex handler fails.
    template <class V>
    bool Set(std::string_view field, V&& v) const;

    // The value converted to T, or nullopt when it is not a T.
    template <class T>
    std::optional<T> As() const;

    // The main thread of the owning state, or nullptr when empty or closed.
    lua_State* State() const { return mQueue ? mQueue->Main() : nullptr; }

    // Lets go of the value (queued release).
    void Reset() {
        mCell.reset();
        mQueue = nullptr;
    }

    // True when both hold the same Lua value (raw equality); two empty refs are equal.
    bool RawEquals(const LuaRef& other) const;

private:
    // The registry slot, released through the queue by the last holder.
    struct Cell {
        Cell(std::shared_ptr<detail::ReleaseQueue> q, int r) : queue(std::move(q)), ref(r) {}
        ~Cell() { queue->Release(ref); }
        Cell(const Cell&) = delete;
        Cell& operator=(const Cell&) = delete;

        std::shared_ptr<detail::ReleaseQueue> queue;
        int ref;
    };
    // Pops the value on top of L's stack and stores it as value[field].
    bool SetFromTop(lua_State* L, std::string_view field) const;

    std::shared_ptr<Cell> mCell;
    // Copies of what the cell holds (the cell keeps the queue alive): the
    // per-frame pushes of many references then read only the reference
    // itself and the one shared queue, not a cell apiece.
    detail::ReleaseQueue* mQueue = nullptr;
    int mRef = LUA_NOREF;
};

}  // namespace gs::lua

#include "scripting/lua/Stack.h"
