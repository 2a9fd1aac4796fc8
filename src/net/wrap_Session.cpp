// The script surface of Authc.Session.
//
// A session reports on socket threads, and Lua runs on the main thread only,
// so a Lua function set as one of its delegates is wrapped in a handler that
// posts the call to the main-thread queue; the frame loop runs it at the
// start of the next frame. Reading a delegate gives the Lua function set
// from a script, or nil for a handler of the shell's own.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "net/Session.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::EErrors;
using Authc::Octets;
using Authc::Protocol;
using Authc::Security;
using Authc::Session;

namespace {

template <class... A>
struct Posted {
    lua::Callback<void(A...)> fn;
    template <class... B>
    void operator()(B&&... args) const {
        MainThreadQueue::Main().Post([fn = fn, ... a = A(std::forward<B>(args))]() mutable { fn(std::move(a)...); });
    }
};

template <class H, class... A>
H Wrap(lua::Callback<void(A...)> fn) {
    if (!fn) return H();
    return H(Posted<A...>{std::move(fn)});
}

// The Lua function behind a handler, or an empty callback.
template <class... A, class H>
lua::Callback<void(A...)> Unwrap(const H& h) {
    if (auto* p = h.template target<Posted<A...>>()) return p->fn;
    return {};
}

using Ptr = std::shared_ptr<Session>;
using ConnectedFn = lua::Callback<void(Ptr)>;
using ReceiveFn = lua::Callback<void(Ptr, Protocol)>;
using ExceptionFn = lua::Callback<void(Ptr, EErrors, int32_t, std::string)>;
using CloseFn = lua::Callback<void(Ptr)>;

}  // namespace

void RegisterSession(lua_State* L) {
    lua::ClassBuilder<Session>(L, "Authc.Session")
        .Method("SetupKeepAlive", [](Session& s, const Protocol& p, int32_t escape) { s.SetupKeepAlive(p, escape); })
        .Method("Sleep", [](Session&, int32_t ms) { Session::Sleep(ms); })
        .Method("Connect", &Session::Connect)
        .Method("Close", &Session::Close)
        .Method("Receive", &Session::Receive)
        .Method("Send", [](Session& s, const Octets& frame) { s.Send(frame); }, [](Session& s) { s.Send(); })
        .Property("ColosedByClient", [](const Session& s) { return s.ColosedByClient(); },
                  [](Session& s, bool v) { s.ColosedByClient(v); })
        .Property("Connected", [](const Session& s) { return s.Connected(); },
                  [](Session& s, bool v) { s.Connected(v); })
        .Property("keepAliveTime", [](const Session& s) { return s.keepAliveTime(); },
                  [](Session& s, int32_t ms) { s.keepAliveTime(ms); })
        .Property("InSecurity", [](const Session& s) { return s.InSecurity(); },
                  [](Session& s, std::shared_ptr<Security> v) { s.InSecurity(std::move(v)); })
        .Property("OutSecurity", [](const Session& s) { return s.OutSecurity(); },
                  [](Session& s, std::shared_ptr<Security> v) { s.OutSecurity(std::move(v)); })
        .Property("ConnectedDelegate", [](const Session& s) { return Unwrap<Ptr>(s.ConnectedDelegate()); },
                  [](Session& s, ConnectedFn fn) { s.ConnectedDelegate(Wrap<Session::ConnectedHandler>(std::move(fn))); })
        .Property("ReceiveDelegate", [](const Session& s) { return Unwrap<Ptr, Protocol>(s.ReceiveDelegate()); },
                  [](Session& s, ReceiveFn fn) { s.ReceiveDelegate(Wrap<Session::ReceiveHandler>(std::move(fn))); })
        .Property("ExpectionDelegate",
                  [](const Session& s) { return Unwrap<Ptr, EErrors, int32_t, std::string>(s.ExpectionDelegate()); },
                  [](Session& s, ExceptionFn fn) { s.ExpectionDelegate(Wrap<Session::ExceptionHandler>(std::move(fn))); })
        .Property("OnCloseDelegate", [](const Session& s) { return Unwrap<Ptr>(s.OnCloseDelegate()); },
                  [](Session& s, CloseFn fn) { s.OnCloseDelegate(Wrap<Session::CloseHandler>(std::move(fn))); });
}

}  // namespace gs
