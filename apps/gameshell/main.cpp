// gameshell: the host program. `run` boots the shell headless; `pack` builds an
// application package's assets from a game's source tree.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "ComparePictures.h"
#include "MakeUpdate.h"
#include "NewGame.h"
#include "PackTool.h"
#include "RunCommand.h"
#include "ServeCommand.h"
#include "shell/BuildSettings.h"

namespace {
// "gameshell 0.1.0 (default profile windows)": the profile a run takes
// without --target is the build's.
std::string VersionText() {
    // Reads the setting at the moment of the call; main calls this before parsing, so the text
    // shows the default and not a --target from the same command line.
    return std::string("gameshell ") + GS_VERSION + " (default profile " + gs::BuildSettings::Get("target.profile") + ")";
}

// The run options of the developer's loop: a source tree instead of a
// package, and reloading saved scripts.
void AddSourceOptions(CLI::App* runCmd, gs::RunOptions& run) {
    // CLI11 keeps a reference to each bound field and fills it during the parse, so run must be
    // the very object that main later passes to Run.
    runCmd->add_option("--source", run.sourceDir,
                       "run a game's source tree as it is, in the editor target (instead of --assets)");
    runCmd->add_flag("--watch", run.watch, "with --source: a saved script reloads at the start of the next frame");
}
}  // namespace

// Declares the subcommands with their options bound to local variables, parses once, then runs the
// branch of the subcommand that was named; an App tests true when it was parsed. The tool branches
// turn exceptions into a line on stderr and a status, while run and serve report their own errors
// and return a status directly.
int main(int argc, char** argv) {
    CLI::App app{"gameshell: the native shell of a Lua-scripted online game, headless"};
    // Exactly one subcommand is accepted, so at most one of the branches below applies.
    app.require_subcommand(1);
    app.set_version_flag("--version", VersionText());

    gs::RunOptions run;
    // Parsed into plain variables first; they are copied into the optionals of run only when the
    // option was given, so these starting values do not reach Run.
    long long frames = -1;
    double fixedDt = 0.0;
    auto* runCmd = app.add_subcommand("run", "boot the shell and run the game");
    runCmd->add_option("--assets", run.assetsDir, "the application package's read-only assets directory (gameshell pack's OUT)");
    AddSourceOptions(runCmd, run);
    runCmd->add_option("--data-dir", run.dataDir, "the writable data directory (default: per-user data directory)");
    runCmd->add_option("--target", run.target, "android, ios, windows or editor (default: the build's, see --version)");
    auto* framesOpt = runCmd->add_option("--frames", frames, "stop after N frames");
    auto* dtOpt = runCmd->add_option("--fixed-dt", fixedDt, "advance the clock by S seconds per frame, back to back");
    // A vector collects repeated options in command-line order. They are applied in that order, so
    // the later of two overrides of one name wins.
    runCmd->add_option("--set", run.sets, "override a build setting: NAME=VALUE (repeatable)");
    runCmd->add_option("--input", run.input, "play a timed input script (docs/formats.md)");
    runCmd->add_option("--record-input", run.recordInput, "write the input the run receives as an input script");
    runCmd->add_option("--audio-out", run.audioOut,
                       "mix what plays into this WAV file (48 kHz stereo, 16-bit); without it nothing is mixed");
    runCmd->add_option("--capture", run.captures, "draw frame N into FILE.png: N:FILE.png (repeatable)");
    runCmd->add_option("--capture-every", run.captureEvery, "draw every K-th frame into DIR/frame-000123.png: K:DIR");
    runCmd->add_flag("--list-settings", run.listSettings, "print every build setting: type, default, current value");

    std::string src, out;
    auto* packCmd = app.add_subcommand("pack", "build an assets directory from a game's source tree");
    packCmd->add_option("SRC", src, "the game's source tree")->required();
    packCmd->add_option("OUT", out, "the assets directory to write")->required();
    unsigned packThreads = 0;
    packCmd->add_option("--jobs", packThreads, "make the packs on N threads (default: one per core; same bytes for any N)");

    std::string newDir;
    auto* newCmd = app.add_subcommand("new", "make a new game's source tree that runs at once with run --source");
    newCmd->add_option("DIR", newDir, "the directory to make (new or empty)")->required();

    gs::ServeOptions serve;
    auto* serveCmd = app.add_subcommand("serve", "run the demo's update, platform and game servers on loopback");
    // gameshell-serve declares its options through the same function, which keeps the command line
    // built by RunServeProgram readable there.
    gs::AddServeOptions(serveCmd, serve);

    gs::MakeUpdateOptions mk;
    auto* mkCmd = app.add_subcommand("make-update", "pack a directory into an update pack and list it in a patch list");
    mkCmd->add_option("DIR", mk.dir, "the files of the pack, laid out as under the writable resources directory")->required();
    mkCmd->add_option("--version-code", mk.versionCode, "the version the pack brings the files to")->required();
    mkCmd->add_option("--version-string", mk.versionString, "the version as shown to the player")->required();
    mkCmd->add_option("--type", mk.type, "all (a full pack) or diff")->required();
    mkCmd->add_option("--client", mk.client, "all, or the client version the pack is for")->required();
    mkCmd->add_option("--out", mk.out, "the pack file to write")->required();
    mkCmd->add_option("--patcher", mk.patcher, "the patch list to add the pack to (made when missing)");
    mkCmd->add_option("--url", mk.url, "the packs' base address (the patch list's url)");
    mkCmd->add_option("--path", mk.path, "the pack's directory below the base address (default .)");
    mkCmd->add_option("--sign-key", mk.signKey, "sign the patch list with this Ed25519 secret key (64 hex digits)");

    std::string cmpA, cmpB, cmpDiff;
    int cmpTolerance = 0;
    auto* cmpCmd = app.add_subcommand(
        "compare", "count the pixels two PNG pictures differ in and write a difference picture (exit 0 equal, 1 not, 2 error)");
    cmpCmd->add_option("A", cmpA, "a picture, e.g. a capture")->required();
    cmpCmd->add_option("B", cmpB, "the picture to compare it with, e.g. a golden one")->required();
    cmpCmd->add_option("--tolerance", cmpTolerance, "how far (0-255) a channel may be off before its pixel differs (default 0)");
    cmpCmd->add_option("--diff", cmpDiff, "the difference picture to write (default: A's name with .diff.png)");

    // The macro returns from main by itself on a parse error and after --help or --version. Beyond
    // this point the required options are present and the bound variables are filled.
    CLI11_PARSE(app, argc, argv);

    if (*cmpCmd) {
        try {
            // Stored back into cmpDiff, so that the comparison and the line printed below name the
            // same file.
            if (cmpDiff.empty()) cmpDiff = gs::DefaultDiffPath(cmpA);
            auto result = gs::ComparePictures(cmpA, cmpB, cmpTolerance, cmpDiff);
            // The cast makes the product 64 bits wide: 65536 by 65536 pixels are 4294967296, more
            // than a 32-bit integer holds.
            std::printf("%lld of %lld pixels differ; difference picture %s\n", result.differing,
                        static_cast<long long>(result.width) * result.height, cmpDiff.c_str());
            // Status 1 means that the pictures differ and 2 that the comparison failed, so a
            // script can tell a mismatch from a picture that could not be compared.
            return result.differing == 0 ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gameshell compare: %s\n", e.what());
            return 2;
        }
    }

    if (*mkCmd) {
        try {
            auto report = gs::MakeUpdate(mk);
            // Digest, two spaces and file name is the line format of md5sum.
            std::printf("%s  %s\n", report.md5.c_str(), mk.out.c_str());
            // An empty public key in the report leaves out the line about the signature.
            if (!report.publicKey.empty()) std::printf("signed %s.sig; public key %s\n", mk.patcher.c_str(), report.publicKey.c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gameshell make-update: %s\n", e.what());
            return 1;
        }
    }

    // On success this call does not return, because the process has become gameshell-serve; a
    // return means that it could not be started, and gives status 1.
    if (*serveCmd) return gs::RunServeProgram(serve);

    if (*newCmd) {
        try {
            gs::NewGame(newDir);
            std::printf("made %s; run it with: gameshell run --source %s --watch\n", newDir.c_str(), newDir.c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gameshell new: %s\n", e.what());
            return 1;
        }
    }

    if (*runCmd) {
        // Testing the option object tells a given value from an absent one. --frames -1 therefore
        // reaches Run and is refused there, while leaving --frames out keeps the optional empty
        // and the run without a limit.
        if (*framesOpt) run.frames = frames;
        // An explicit --fixed-dt 0 is passed on in the same way, so Run rejects it and does not
        // fall back to real time.
        if (*dtOpt) run.fixedDt = fixedDt;
        return gs::Run(run);
    }
    if (*packCmd) {
        try {
            // Bad input arrives as a PackError, which derives from std::runtime_error, so the
            // handler below catches it together with other standard exceptions.
            auto report = gs::BuildPackage(src, out, packThreads);
            std::printf("packed %zu packs into %s\n", report.packs.size(), out.c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gameshell pack: %s\n", e.what());
            return 1;
        }
    }
    // Every subcommand returns in its own branch and the parse insists on one, so control does not
    // normally get here.
    return 0;
}
