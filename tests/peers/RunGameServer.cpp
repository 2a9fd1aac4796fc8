#include "peers/RunGameServer.h"

#include <thread>

#include "peers/GameServerPeer.h"

namespace gs::peers {

void RunGameServer(uint16_t port, std::chrono::milliseconds lifetime,
                   const std::function<void(uint16_t port)>& listening) {
    if (lifetime.count() <= 0) return;
    GameServerPeer::Options options;
    options.port = port;
    options.lifetime = lifetime;
    GameServerPeer peer(options);
    if (listening) listening(peer.Port());
    // The peer ends its own connections at its lifetime; this only has to
    // outwait it on a monotonic clock.
    std::this_thread::sleep_for(lifetime);
    peer.Stop();
}

}  // namespace gs::peers
