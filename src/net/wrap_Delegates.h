#pragma once
// Delegates of sessions and of the client as scripts set them. A session
// reports on socket threads, and Lua runs on the main thread only, so a Lua
// function set as a delegate is wrapped in a handler that posts the call to
// the main-thread queue; the frame loop runs it at the start of the next
// frame. Reading a delegate gives the Lua function set from a script, or nil
// for a handler of the shell's own.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "scripting/lua/Callback.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs::wrap {

template <class H>
struct Posting;

template <class... P>
struct Posting<std::function<void(P...)>> {
    using Handler = std::function<void(P...)>;
    using Fn = lua::Callback<void(std::decay_t<P>...)>;

    // Copies the report's arguments and calls fn with them on the main thread.
    struct Posted {
        Fn fn;
        void operator()(P... args) const {
            MainThreadQueue::Main().Post(
                [fn = fn, ... a = std::decay_t<P>(std::forward<P>(args))]() mutable { fn(std::move(a)...); });
        }
    };
    static Handler Wrap(Fn fn) { return fn ? Handler(Posted{std::move(fn)}) : Handler(); }
    // The Lua function behind a handler, or an empty callback.
    static Fn Unwrap(const Handler& h) {
        if (auto* p = h.template target<Posted>()) return p->fn;
        return {};
    }
};

// The read and write property `name` of T for the delegate that T's `get`
// and `set` (one overloaded member, as a rule) give and take.
template <class T, class H>
lua::ClassBuilder<T>& DelegateProperty(lua::ClassBuilder<T>& b, const char* name, H (T::*get)() const,
                                       void (T::*set)(H)) {
    using P = Posting<H>;
    return b.Property(name, [get](const T& t) { return P::Unwrap((t.*get)()); },
                      [set](T& t, typename P::Fn fn) { (t.*set)(P::Wrap(std::move(fn))); });
}

}  // namespace gs::wrap
