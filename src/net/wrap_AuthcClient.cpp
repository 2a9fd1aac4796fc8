// The script surface of Authc.AuthcClient: the network manager's session
// factory, reached through AuthcManager.mAuthcClient. Its delegates are posted
// to the main thread (wrap_Delegates.h); replacing one takes the manager's
// handler away, as it would in C++.
#include <cstdint>
#include <memory>
#include <string>

#include "net/AuthcClient.h"
#include "net/wrap_Delegates.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::AuthcClient;
using Authc::Protocol;
using Authc::Session;

void RegisterAuthcClient(lua_State* L) {
    lua::ClassBuilder<AuthcClient> b(L, "Authc.AuthcClient");
    b.Method("CreateSession", [](AuthcClient& c, const std::string& host, int32_t port) {
         return c.CreateSession(host, port);
     })
        .Method("Close", [](AuthcClient& c, std::shared_ptr<Session> s) { c.Close(s); })
        .Method("CloseAll", &AuthcClient::CloseAll)
        .Method("Send", [](AuthcClient& c, std::shared_ptr<Session> s, const Protocol& p) { c.Send(s, p); });
    wrap::DelegateProperty(b, "OnConnectedDelegate", &AuthcClient::OnConnectedDelegate,
                           &AuthcClient::OnConnectedDelegate);
    wrap::DelegateProperty(b, "ReceiveDelegate", &AuthcClient::ReceiveDelegate, &AuthcClient::ReceiveDelegate);
    wrap::DelegateProperty(b, "ExceptionDelegate", &AuthcClient::ExceptionDelegate, &AuthcClient::ExceptionDelegate);
    wrap::DelegateProperty(b, "OnCloseDelegate", &AuthcClient::OnCloseDelegate, &AuthcClient::OnCloseDelegate);
    lua::Alias(L, "AuthcClient", "Authc.AuthcClient");
}

}  // namespace gs
