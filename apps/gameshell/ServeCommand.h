#pragma once
// `gameshell serve --dir DIR`: the demo's peers on loopback ports: the update
// server (DIR served over HTTP with ranges), the platform server (init,
// login, products, customer service; its login reply names the game server)
// and the game server (the record frame, RC4 and MPPC once keyed, and the
// demo's records). Prints the addresses, writes them to --info FILE as
// NAME=VALUE lines, and stops on SIGINT or SIGTERM or after --lifetime.
//
// The peers are a program of their own, gameshell-serve beside gameshell,
// which `gameshell serve` runs in its place: the HTTP server library they use
// costs every run of the shell a few megabytes of memory otherwise.
#include <CLI/CLI.hpp>

#include <string>

namespace gs {

struct ServeOptions {
    std::string dir;
    std::string infoFile;
    int lifetimeSeconds = 600;
};

// The options, for both programs' command lines.
inline void AddServeOptions(CLI::App* cmd, ServeOptions& o) {
    cmd->add_option("--dir", o.dir, "the directory the update server serves")->required();
    cmd->add_option("--info", o.infoFile, "write the servers' addresses to this file (NAME=VALUE lines)");
    cmd->add_option("--lifetime", o.lifetimeSeconds, "stop after this many seconds (default 600)");
}

// gameshell-serve: runs the peers; the exit status.
int Serve(const ServeOptions& options);
// gameshell: replaces this process with gameshell-serve from its own
// directory; returns (1, with a line on stderr) only when that fails.
int RunServeProgram(const ServeOptions& options);

}  // namespace gs
