/*
 * Puts the network manager on the script side: the session-type enum, three small record types,
 * and the manager itself as a singleton. The lambdas are thin: they choose an overload or fill in
 * a default and forward at once, so checks and state belong to the manager. RegisterNet is the
 * single entry for the whole network surface and runs this registration last, once the sessions,
 * transforms and buffers named in the manager's signatures are known to Lua.
 */
#include <memory>
#include <cstdint>
#include <string>
#include <utility>

#include "net/AuthcException.h"
#include "net/AuthcManager.h"
#include "net/DisconnectNotice.h"
#include "net/ProtocolPackage.h"
#include "net/LuaProtocolPort.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::AuthcException;
using Authc::AuthcManager;
using Authc::AuthcSessionType;
using Authc::Octets;
using Authc::DisconnectNotice;
using Authc::Protocol;
using Authc::ProtocolPackage;
using Authc::Security;
using Authc::Session;

// L is kept by the port factory installed at the end, so this state must stay open for as long as
// the manager can still be created or deliver to it.
void RegisterAuthcManager(lua_State* L) {
    lua::EnumBuilder<AuthcSessionType>(L, "AuthcSessionType")
        .Value("Logic", AuthcSessionType::Logic)
        .Value("Battle", AuthcSessionType::Battle);
    // The braces fill the record by position, so the script's argument order, type first and then
    // protocol, must stay in step with the struct. The two record types below work the same way.
    lua::ClassBuilder<ProtocolPackage>(L, "ProtocolPackage")
        .Factory([] { return ProtocolPackage{}; },
                 [](AuthcSessionType ast, const Protocol& p) { return ProtocolPackage{ast, p}; })
        .Field("ast", &ProtocolPackage::ast)
        .Field("protocol", &ProtocolPackage::protocol);
    lua::ClassBuilder<AuthcException>(L, "AuthcException")
        .Factory([] { return AuthcException{}; },
                 [](int32_t code, std::string message) { return AuthcException{code, std::move(message)}; })
        .Field("code", &AuthcException::code)
        .Field("message", &AuthcException::message);
    lua::ClassBuilder<DisconnectNotice>(L, "DisconnectNotice")
        .Factory([] { return DisconnectNotice{}; },
                 [](int32_t code, std::string failType) { return DisconnectNotice{code, std::move(failType)}; })
        .Field("code", &DisconnectNotice::code)
        .Field("failType", &DisconnectNotice::failType);
    // No factory is given, so scripts work with the shared instance instead of making managers of
    // their own.
    lua::ClassBuilder<AuthcManager>(L, "AuthcManager")
        .Singleton()
        .Method("Connect",
                [](AuthcManager& m, AuthcSessionType ast, const std::string& addr, int32_t port, bool keepAlive) {
                    m.Connect(ast, addr, port, keepAlive);
                },
                [](AuthcManager& m, AuthcSessionType ast, const std::string& addr, int32_t port) {
                    // Leaving out the fourth argument turns keep-alive on: Connect(ast, addr,
                    // 9000) acts as Connect(ast, addr, 9000, true). A script that wants none must
                    // pass false.
                    m.Connect(ast, addr, port, true);
                })
        .Method("Close", &AuthcManager::Close)
        .Method("Send", [](AuthcManager& m, AuthcSessionType ast, const Protocol& p) { m.Send(ast, p); })
        .Method("Run", &AuthcManager::Run)
        .Method("ClearMessageQueue", &AuthcManager::ClearMessageQueue)
        .Method("DispatchProtocol", [](AuthcManager& m, const Protocol& p) { m.DispatchProtocol(p); })
        .Method("ExceptionProcess", [](AuthcManager& m, const AuthcException& e) { m.ExceptionProcess(e); })
        .Property("mAuthcClient", [](AuthcManager& m) -> Authc::AuthcClient& { return m.Client(); })
        .Method("SetOutSecurity", [](AuthcManager& m, std::shared_ptr<Session> s, std::shared_ptr<Security> sec) {
            // The transform arrives as a shared pointer, so it can outlive the script's own
            // reference; the local copy is moved on because nothing here uses it again.
            m.SetOutSecurity(s, std::move(sec));
        })
        .Method("SetInSecurity", [](AuthcManager& m, std::shared_ptr<Session> s, std::shared_ptr<Security> sec) {
            m.SetInSecurity(s, std::move(sec));
        })
        .Method("GetSession", [](const AuthcManager& m, AuthcSessionType ast) { return m.GetSession(ast); })
        .Static("StringToOctets", [](std::string_view text) { return AuthcManager::StringToOctets(text); })
        .Static("OctetsToString", [](const Octets& o) { return AuthcManager::OctetsToString(o); });

    // The singleton, whenever it is first made, delivers to this state.
    AuthcManager::SetScriptPortFactory([L] { return std::make_unique<Authc::LuaProtocolPort>(L); });
}

void RegisterNet(lua_State* L) {
    RegisterOctets(L);
    RegisterOctetsStream(L);
    RegisterProtocol(L);
    RegisterProto(L);
    // Must run before the two cipher registrations that follow, which name Authc::Security as
    // their base and take SetParameter and Update from it.
    RegisterSecurity(L);
    RegisterARCFourSecurity(L);
    RegisterDecomARC4Scurity(L);
    RegisterMPPCDecompress(L);
    RegisterSession(L);
    RegisterAuthcClient(L);
    RegisterAuthcManager(L);
}

}  // namespace gs
