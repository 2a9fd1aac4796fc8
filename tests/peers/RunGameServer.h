#pragma once
// RunGameServer: the game-server peer as a foreground service, for a command
// that serves the demo (and for anyone who wants one by hand).
#include <chrono>
#include <cstdint>
#include <functional>

namespace gs::peers {

// Runs a GameServerPeer with its default behaviour on 127.0.0.1:port (0: an
// ephemeral port) and blocks until lifetime has passed, then stops it. Calls
// listening with the port once it accepts connections. Throws
// std::system_error when the port cannot be bound; returns at once for a
// lifetime that is not positive.
void RunGameServer(uint16_t port, std::chrono::milliseconds lifetime,
                   const std::function<void(uint16_t port)>& listening = {});

}  // namespace gs::peers
