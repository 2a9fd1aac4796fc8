#pragma once
// ProtocolScriptPort: where the network manager delivers what the sessions
// reported, on the main thread. The shell fulfils it with the script table
// "LuaProtocolManager"; tests fulfil it with a recorder.
#include <memory>
#include <string>
#include <utility>

#include "net/AuthcException.h"
#include "net/AuthcSessionType.h"
#include "net/Protocol.h"

namespace Authc {

class ProtocolScriptPort {
public:
    ProtocolScriptPort() = default;
    ProtocolScriptPort(const ProtocolScriptPort&) = delete;
    ProtocolScriptPort& operator=(const ProtocolScriptPort&) = delete;
    virtual ~ProtocolScriptPort() = default;

    // The session of kind ast has connected.
    virtual void OnConnected(AuthcSessionType ast) = 0;
    // A session has gone; failType names the reason for the player.
    virtual void OnDisconnet(const std::string& failType) = 0;
    // One record received; the port owns it from here (moved, not copied).
    virtual void DispatchProtocol(Protocol pro) = 0;
    // One record of those received together, which batch owns: a port that
    // hands the record on by reference keeps batch as long as the record is
    // reachable. By default the record moves on to DispatchProtocol.
    virtual void DispatchFromBatch(Protocol& pro, const std::shared_ptr<void>& batch) {
        (void)batch;
        DispatchProtocol(std::move(pro));
    }
    // Bracket records handed over in a row (DispatchFromBatch calls between
    // them, from one C++ frame): a port may make ready once what every record
    // needs. By default nothing.
    virtual void BeginRecords() {}
    virtual void EndRecords() {}
    // One error reported.
    virtual void ExceptionProcess(const AuthcException& e) = 0;
};

}  // namespace Authc
