#pragma once
// A record waiting to be sent on the session of one kind.
#include "net/AuthcSessionType.h"
#include "net/Protocol.h"

namespace Authc {

struct ProtocolPackage {
    AuthcSessionType ast = AuthcSessionType::Logic;
    Protocol protocol;
};

}  // namespace Authc
