/*
 * Answers questions about the host from build settings, the kernel and the C and C++ libraries,
 * with a fallback value where the system gives no answer. The device id alone keeps state between
 * calls. A configured id comes first, then the one remembered in this run, then the one in the
 * data directory's file, and last a new one that is written back.
 */
#include "scripting/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "shell/BuildSettings.h"

namespace gs {

namespace {

bool IsId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewId() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    // Eight draws give four digits each, 32 in all, lowest digit first: a draw ending in 0x1234
    // adds "4321".
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        for (int k = 0; k < 4; ++k) id.push_back(kHex[(v >> (k * 4)) & 0xF]);
    }
    return id;
}

}  // namespace

std::string SystemInfo::deviceModel() { return BuildSettings::Get("device.model"); }

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::string& fixed = BuildSettings::Get("device.id");
    if (!fixed.empty()) return fixed;

    // Remembered per directory: the id a directory was given in this run
    // stays its id even when the file could not be written.
    static std::string dir, id;
    const std::string& dataDir = Application::PersistentDataDir();
    // The remembered id holds for its own directory; after a change of data directory the file
    // there is consulted.
    if (!id.empty() && dir == dataDir) return id;
    dir = dataDir;

    std::filesystem::path file = std::filesystem::path(dataDir) / "device-id";
    std::string stored;
    if (std::ifstream in(file); in) std::getline(in, stored);
    if (IsId(stored)) return id = stored;

    id = NewId();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    if (!out) Console::LogError("SystemInfo: cannot keep the device id in " + file.string());
    return id;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

int SystemInfo::processorCount() {
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

int SystemInfo::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying so a 32-bit long cannot overflow; 262144 pages of 4096 bytes give
    // 1024.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

}  // namespace gs
