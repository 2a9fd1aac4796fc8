/*
 * Gives Lua the protocol message, a type string with an octets payload, built empty or from both
 * parts.
 */
#include <string>

#include "net/Protocol.h"
#include "net/wrap_Net.h"
#include "scripting/lua/Binding.h"

namespace gs {

using Authc::Octets;
using Authc::Protocol;

void RegisterProtocol(lua_State* L) {
    // The Data getter returns Octets& from a non-const Protocol, so the lambda passes on a
    // reference, not a copy.
    lua::ClassBuilder<Protocol>(L, "Authc.Protocol")
        .Factory([] { return Protocol(); }, [](std::string type, const Octets& data) { return Protocol(std::move(type), data); })
        .Property("Type", [](const Protocol& p) -> const std::string& { return p.Type(); },
                  [](Protocol& p, std::string t) { p.Type(std::move(t)); })
        .Property("Data", [](Protocol& p) -> Octets& { return p.Data(); },
                  [](Protocol& p, const Octets& d) { p.Data(d); });
}

}  // namespace gs
