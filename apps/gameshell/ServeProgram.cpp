/*
 * Starts the server program in place of the current process, passing the parsed options on as a
 * fresh command line.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ServeCommand.h"

namespace gs {

int RunServeProgram(const ServeOptions& o) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string bin = (ec ? std::filesystem::path("gameshell") : self).parent_path() / "gameshell-serve";
    std::vector<std::string> args = {bin, "--dir", o.dir, "--lifetime", std::to_string(o.lifetimeSeconds)};
    if (!o.infoFile.empty()) {
        args.push_back("--info");
        args.push_back(o.infoFile);
    }
    // These pointers lead into the strings of args, so args must stay unchanged until execv has
    // run.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Replacing the process discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    ::execv(bin.c_str(), argv.data());
    std::fprintf(stderr, "gameshell serve: cannot start %s: %s\n", bin.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace gs
