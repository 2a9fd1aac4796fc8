// gameshell-serve: the demo's peers on loopback (what `gameshell serve` runs).
#include <CLI/CLI.hpp>

#include "ServeCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"gameshell-serve: the demo's update, platform and game servers on loopback"};
    gs::ServeOptions serve;
    gs::AddServeOptions(&app, serve);
    CLI11_PARSE(app, argc, argv);
    return gs::Serve(serve);
}
