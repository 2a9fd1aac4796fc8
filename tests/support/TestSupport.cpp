/*
 * Gives the tests scratch directories that clean up after themselves, whole-file reads and writes,
 * substring counting and the source root.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace gs::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("gs-test-" + std::to_string(rd()));
        // False means the name is taken, so another is drawn; other failures throw, which keeps
        // the loop from spinning.
        if (std::filesystem::create_directory(candidate)) {
            mPath = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path SourceDir() {
    const char* env = std::getenv("GS_SOURCE_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::current_path();
}

int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    // Stepping by one counts overlaps: "aa" occurs twice in "aaa".
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace gs::test
