#pragma once
// `gameshell run`: boots the shell headless and drives frames until the game
// quits or the frame limit is reached.
#include <optional>
#include <string>
#include <vector>

namespace gs {

struct RunOptions {
    std::string assetsDir;  // the package's assets (what `gameshell pack` makes)
    std::string sourceDir;  // or a game's source tree, run as it is in the editor target
    bool watch = false;     // with sourceDir: saved scripts reload in the running game
    std::string dataDir;  // empty: the per-user data directory
    std::string target;   // empty: the build setting (editor with sourceDir)
    std::optional<long long> frames;
    std::optional<double> fixedDt;
    std::vector<std::string> sets;  // NAME=VALUE
    std::string input;              // a timed input script to play (empty: none)
    std::string recordInput;        // where to write the input received (empty: nowhere)
    std::vector<std::string> captures;      // N:FILE.png, frame N drawn into FILE.png
    std::vector<std::string> captureEvery;  // K:DIR, every K-th frame into DIR
    bool listSettings = false;      // print the settings instead of running
    std::string audioOut;           // where to write the mix of what plays (empty: nothing is mixed)
};

// The process exit status: 0 when the game quit or the frame limit was
// reached; non-zero (after a message on stderr) for bad options.
int Run(const RunOptions& options);

// $XDG_DATA_HOME/gameshell, else ~/.local/share/gameshell.
std::string DefaultDataDir();

}  // namespace gs
