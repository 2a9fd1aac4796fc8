#pragma once
// Small helpers shared by the tests.
#include <filesystem>
#include <string>

namespace gs::test {

// A fresh directory under the system temp dir, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

// Whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& p);
// Writes bytes, creating parent directories.
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

// How many times `needle` occurs in `text` (overlaps counted).
int CountOf(const std::string& text, const std::string& needle);

// Root of the source tree (tests read fixtures from it).
std::filesystem::path SourceDir();

}  // namespace gs::test
