/*
 * Runs an update, a platform and a game server in one process until a signal arrives or the
 * lifetime is over. Serve creates the game server before it sets the platform's login reply,
 * because that reply carries the game server's address and port. Answer turns one record received
 * by the game server into the records sent back. The signal handler and the waiting loop share
 * gStop and nothing else.
 */
#include "ServeCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/OctetsStream.h"
#include "peers/GameServerPeer.h"
#include "peers/HttpPeer.h"
#include "peers/PlatformPeer.h"

namespace gs {

namespace {
// Very little is allowed inside a signal handler, so it just sets this flag; the loop in Serve
// notices it and does the stopping.
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop.store(true); }

Authc::Protocol Record(const char* type, const Authc::OctetsStream& os) { return Authc::Protocol(type, os.Octets()); }

// The demo's records: a greeting, an echo, and an inventory listing sent as
// several records.
std::vector<Authc::Protocol> Answer(const Authc::Protocol& in) {
    // A record of another type leaves this empty, so it gets no answer. An exception while a
    // record is handled is logged below, and what was gathered until then is returned.
    std::vector<Authc::Protocol> out;
    try {
        Authc::OctetsStream is(in.Data());
        if (in.Type() == "Demo.Hello") {
            std::string name = is.UnmarshalString();
            Authc::OctetsStream os;
            // The reader has to take the fields in this same order: string, 32-bit count, 64-bit
            // time in seconds.
            os.MarshalString("welcome, " + name);
            os.MarshalInt32(3);  // players online
            os.MarshalInt64(static_cast<std::int64_t>(std::time(nullptr)));
            out.push_back(Record("Demo.Welcome", os));
        } else if (in.Type() == "Demo.Echo") {
            std::string text = is.UnmarshalString();
            Authc::OctetsStream os;
            // Reverses the bytes, so abc comes back as cba.
            os.MarshalString(std::string(text.rbegin(), text.rend()));
            out.push_back(Record("Demo.Echo", os));
        } else if (in.Type() == "Demo.Inventory") {
            static const std::pair<const char*, int> kItems[] = {{"sword", 1}, {"potion", 12}, {"gem", 300}};
            std::uint32_t id = 1;
            for (const auto& [name, count] : kItems) {
                Authc::OctetsStream os;
                // Ids count from 1 in table order, so the third record holds 3, gem and 300.
                os.CompactUInt32(id++);
                os.MarshalString(name);
                // The count travels as a signed 16-bit number, so a table entry must not exceed
                // 32767.
                os.MarshalShort(static_cast<std::int16_t>(count));
                out.push_back(Record("Demo.Item", os));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "serve: bad %s record: %s\n", in.Type().c_str(), e.what());
    }
    return out;
}
}  // namespace

int Serve(const ServeOptions& o) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.dir, ec)) {
        std::fprintf(stderr, "gameshell serve: %s is not a directory\n", o.dir.c_str());
        return 2;
    }
    if (o.lifetimeSeconds <= 0) {
        std::fprintf(stderr, "gameshell serve: --lifetime must be positive\n");
        return 2;
    }
    auto lifetime = std::chrono::seconds(o.lifetimeSeconds);
    // Installed before the peers start, so that a signal during startup is remembered and ends the
    // waiting loop at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    peers::HttpPeer update(o.dir, lifetime);
    peers::PlatformPeer platform(lifetime);
    peers::GameServerPeer::Options gameOptions;
    gameOptions.lifetime = lifetime;
    peers::GameServerPeer game(gameOptions);
    game.SetResponder(&Answer);

    std::string gameAddress = game.Address() + ":" + std::to_string(game.Port());
    // The ip field holds host and port together, joined by a colon.
    platform.SetReply(peers::PlatformPeer::Endpoint::Login,
                      peers::PlatformPeer::Body(R"({"code":0,"data":{"passport":"demo-passport","token":"demo-token",)"
                                                R"("regions":[{"name":"loopback","subgames":[{"subgame":1,"ip":")" +
                                                gameAddress + R"("}]}]}})"));

    std::string updateUrl = update.Url("");
    std::printf("update server:   %s (serving %s)\n", updateUrl.c_str(), o.dir.c_str());
    std::printf("platform server: %s\n", platform.Host().c_str());
    std::printf("game server:     %s\n", gameAddress.c_str());
    std::printf("stopping on a signal or after %d s\n", o.lifetimeSeconds);
    // Output to a pipe or file is buffered, so without the flush a script waiting for the
    // addresses would not see them while the servers run.
    std::fflush(stdout);
    if (!o.infoFile.empty()) {
        std::string tmp = o.infoFile + ".tmp";
        {
            // The inner scope closes the stream, which writes out its buffer before the file is
            // renamed.
            std::ofstream info(tmp, std::ios::trunc);
            info << "UPDATE_URL=" << updateUrl << "\nUPDATE_PORT=" << update.Port() << "\nPLATFORM_HOST=" << platform.Host()
                 << "\nGAME_SERVER=" << gameAddress << "\n";
        }
        std::filesystem::rename(tmp, o.infoFile, ec);  // readers never see half a file
    }

    // A steady clock keeps the lifetime unaffected by changes to the system time. The 50 ms sleep
    // bounds how long a stop request goes unnoticed.
    auto deadline = std::chrono::steady_clock::now() + lifetime;
    while (!gStop.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The peers stop in the reverse order of their creation.
    game.Stop();
    platform.Stop();
    update.Stop();
    std::printf("peers stopped\n");
    return 0;
}

}  // namespace gs
