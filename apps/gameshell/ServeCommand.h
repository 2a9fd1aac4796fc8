#pragma once
// `gameshell serve --dir DIR`: the demo's peers on loopback ports: the update
// server (DIR served over HTTP with ranges), the platform server (init,
// login, products, customer service; its login reply names the game server)
// and the game server (the record frame, RC4 and MPPC once keyed, and the
// demo's records). Prints the addresses, writes them to --info FILE as
// NAME=VALUE lines, and stops on SIGINT or SIGTERM or after --lifetime.
#include <string>

namespace gs {

struct ServeOptions {
    std::string dir;
    std::string infoFile;
    int lifetimeSeconds = 600;
};

int Serve(const ServeOptions& options);

}  // namespace gs
