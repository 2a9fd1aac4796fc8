#pragma once
// The kinds of failure a session or the client reports, with a numeric code
// and a message text.
#include <cstdint>

namespace Authc {

enum class EErrors : int32_t {
    // The socket layer (its own code and message), the server's close, or a
    // record stream from the server that can never be cut into records.
    Socket = 0,
    // An operation on a socket that was already closed.
    SocketData = 1,
    // Name resolution of the server's host.
    DNS = 2,
};

}  // namespace Authc
