#include "update/ZipHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>

#include "update/ZipReader.h"

namespace fs = std::filesystem;

namespace gs {

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;

std::string NewGuid() {
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    std::uint64_t hi = gen(), lo = gen();
    hi = (hi & ~0xF000ull) | 0x4000ull;                    // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);   // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

[[noreturn]] void Refuse(const std::string& zip, const std::string& name, const char* why) {
    throw std::runtime_error("zip " + zip + ": entry \"" + name + "\" refused: " + why);
}

// Names are relative paths: no root, no drive, no step up. Backslashes count
// as separators here, so that a name made on Windows cannot step up either.
void CheckName(const std::string& zip, const std::string& name) {
    if (name.empty()) Refuse(zip, name, "empty name");
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))
        Refuse(zip, name, "absolute path");
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) Refuse(zip, name, "\"..\" in its path");
        start = end + 1;
    }
}

// The path, with the links that already exist along it followed, must stay
// below root: a link left in the target must not carry files elsewhere.
void CheckInside(const std::string& zip, const std::string& name, const fs::path& root, const fs::path& p) {
    fs::path rel = fs::weakly_canonical(p).lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") Refuse(zip, name, "it leads outside the target directory");
}

bool HasExtension(const std::string& name) {
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size();
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0) ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }
    // Closes now; false (errno set) when the close reports a failure.
    bool Close() {
        int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

}  // namespace

ZipHandler& ZipHandler::SingleHelper::GetEmperor() {
    static ZipHandler emperor;
    return emperor;
}

ZipHandler& ZipHandler::GetInstance() { return SingleHelper::GetEmperor(); }

std::vector<ZipReader::Entry> ZipHandler::GetZipDirectory(const std::string& zipPath) {
    std::vector<ZipReader::Entry> out;
    try {
        ZipReader reader(zipPath, ZipReader::Mode::CentralDirectory);
        while (auto e = reader.Next()) out.push_back(std::move(*e));
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("truncated or not a zip archive: ") + e.what());
    }
    return out;
}

void ZipHandler::UnpackAll(const std::string& zipFilePath, const std::string& unzipPath,
                           const ProcessChange& changedDG) {
    int n = GetZipFileCount(zipFilePath);
    std::string key = NewGuid();
    ProcessItems[key] = ProcessItem(n);
    struct Forget {
        std::map<std::string, ProcessItem>& items;
        const std::string& key;
        ~Forget() { items.erase(key); }
    } forget{ProcessItems, key};
    UnpackFiles(zipFilePath, unzipPath, changedDG, "*", key);
}

void ZipHandler::UnpackFiles(const std::string& zipFilePath, const std::string& unzipPath,
                             const ProcessChange& changedDG, const std::string& directName,
                             const std::string& processKey) {
    std::string dir = unzipPath;
    if (dir.empty() || dir.back() != '/') dir += '/';
    fs::create_directories(dir);
    const fs::path root = fs::canonical(dir);

    enum class Selection { All, One, Prefix };
    const Selection sel = directName == "*"          ? Selection::All
                          : HasExtension(directName) ? Selection::One
                                                     : Selection::Prefix;
    // The directory alone records links and devices (the streaming pass does
    // not see them) and holds the sizes each file was let in with; a file
    // the directory does not list has no size it may take.
    std::set<std::string> special;
    std::map<std::string, std::deque<std::int64_t>> declared;
    for (auto& e : GetZipDirectory(zipFilePath)) {
        if (e.isSpecial) special.insert(e.name);
        else if (!e.isDirectory) declared[e.name].push_back(e.size);
    }

    ZipReader reader(zipFilePath);
    while (auto entry = reader.Next()) {
        const std::string& name = entry->name;
        CheckName(zipFilePath, name);
        if (entry->isSpecial || special.count(name)) Refuse(zipFilePath, name, "a link or a special file");

        auto slash = name.find_last_of('/');
        std::string dirName = slash == std::string::npos ? std::string() : name.substr(0, slash);
        std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);

        if (!dirName.empty() && !fs::exists(dir + dirName)) {
            if (sel == Selection::Prefix && !dirName.starts_with(directName)) continue;
            if (_isKeepPath) {
                CheckInside(zipFilePath, name, root, dir + dirName);
                fs::create_directories(dir + dirName);
            }
        }
        if (fileName.empty()) continue;

        std::string target = _isKeepPath ? dir + name : dir + fileName;
        switch (sel) {
        case Selection::All: break;
        case Selection::One:
            if (name != directName) continue;
            break;
        case Selection::Prefix:
            if (!name.starts_with(directName)) continue;
            break;
        }
        CheckInside(zipFilePath, name, root, fs::path(target).parent_path());
        auto sizes = declared.find(name);
        if (sizes == declared.end() || sizes->second.empty())
            Refuse(zipFilePath, name, "the archive's directory does not list it");
        reader.LimitEntry(std::max<std::int64_t>(sizes->second.front(), 0));
        sizes->second.pop_front();
        HandleFile(target, reader, processKey, changedDG);
        if (sel == Selection::One) break;
    }
}

void ZipHandler::HandleFile(const std::string& filePath, ZipReader& entryStream, const std::string& processKey,
                            const ProcessChange& changedDG) {
    // A link at the target is replaced, never written through.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(filePath, ec))) fs::remove(filePath);
    FileDescriptor fd(::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw std::runtime_error("unzip: cannot create " + filePath + ": " + std::strerror(errno));

    auto buffer = std::make_unique<char[]>(kCopyChunk);
    for (;;) {
        std::size_t n = entryStream.Read(buffer.get(), kCopyChunk);
        if (n == 0) break;
        for (std::size_t off = 0; off < n;) {
            ssize_t w = ::write(fd.get(), buffer.get() + off, n - off);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) throw std::runtime_error("unzip: cannot write " + filePath + ": " + std::strerror(errno));
            off += static_cast<std::size_t>(w);
        }
    }
    if (changedDG) changedDG(AddOneAndReport(processKey));
    if (!fd.Close()) throw std::runtime_error("unzip: cannot write " + filePath + ": " + std::strerror(errno));
}

double ZipHandler::AddOneAndReport(const std::string& processItemKey) {
    ProcessItem& item = ProcessItems[processItemKey];
    item.HadHandleCount += 1;
    // Nothing counted beforehand: there is nothing left to wait for.
    if (item.NeedHandleCount <= 0) return 100.0;
    // nearbyint rounds halves to even under the default rounding mode. An
    // archive whose local headers hold more files than its directory lists
    // would pass 100: it stays there.
    return std::min(100.0, std::nearbyint(item.HadHandleCount / item.NeedHandleCount * 100.0 * 100.0) / 100.0);
}

int ZipHandler::GetZipFileCount(const std::string& zipPath) {
    // The archive's directory lists the same entries as its local headers
    // and is read without inflating anything; walking the local headers
    // would inflate every entry written with a trailing data descriptor, a
    // whole second unpacking. Only an archive without a readable directory
    // is walked header by header.
    try {
        int count = 0;
        for (const auto& entry : GetZipDirectory(zipPath))
            if (!entry.isDirectory) ++count;
        return count;
    } catch (const std::exception&) {
    }
    int count = 0;
    try {
        ZipReader reader(zipPath);
        while (auto entry = reader.Next())
            if (!entry->name.empty() && entry->name.back() != '/') ++count;
    } catch (const std::exception&) {
        // The count reached so far stands; extraction reports the error.
    }
    return count;
}

}  // namespace gs
