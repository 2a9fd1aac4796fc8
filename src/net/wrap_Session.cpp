// The script surface of Authc.Session and the kinds of failure it reports.
// Its delegates are posted to the main thread (wrap_Delegates.h).
#include <memory>
#include <string>
#include <utility>

#include "net/Session.h"
#include "net/wrap_Delegates.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::EErrors;
using Authc::Octets;
using Authc::Protocol;
using Authc::Security;
using Authc::Session;

// Binds the failure kinds, then the session with its plain members, and last its four delegates.
void RegisterSession(lua_State* L) {
    lua::EnumBuilder<EErrors>(L, "EErrors")
        .Value("Socket", EErrors::Socket)
        .Value("SocketData", EErrors::SocketData)
        .Value("DNS", EErrors::DNS);
    // Here the short name is the registered one and the dotted name is the extra.
    lua::Alias(L, "Authc.EErrors", "EErrors");
    // The builder is a named variable because the delegate properties below are added to it after
    // the chain ends.
    lua::ClassBuilder<Session> b(L, "Authc.Session");
    // Sleep ignores the session it is called on, since the C++ function is static. Send takes a
    // frame or nothing, and the arguments choose the overload. The security setters take a
    // shared_ptr by value and move it on, so the session gets a share of its own and the transform
    // can outlive the script's handle.
    b.Constant("BufferSize", Session::BufferSize)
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
                  [](Session& s, std::shared_ptr<Security> v) { s.OutSecurity(std::move(v)); });
    // The member name is given twice, once in the getter's place and once in the setter's, as one
    // name serves both in the properties above.
    wrap::DelegateProperty(b, "ConnectedDelegate", &Session::ConnectedDelegate, &Session::ConnectedDelegate);
    wrap::DelegateProperty(b, "ReceiveDelegate", &Session::ReceiveDelegate, &Session::ReceiveDelegate);
    wrap::DelegateProperty(b, "ExpectionDelegate", &Session::ExpectionDelegate, &Session::ExpectionDelegate);
    wrap::DelegateProperty(b, "OnCloseDelegate", &Session::OnCloseDelegate, &Session::OnCloseDelegate);
}

}  // namespace gs
