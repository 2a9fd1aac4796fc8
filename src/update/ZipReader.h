#pragma once
// Reads a zip archive from disk one entry at a time.
//
// LocalHeaders walks the entries in stored order by their local headers, as
// a stream (entries whose sizes follow in a trailing data descriptor
// included); this is what extraction reads. CentralDirectory walks the
// archive's directory at its end, which alone records whether an entry is a
// symbolic link; a truncated archive fails here. Names are read as UTF-8
// whatever the process locale. Errors throw std::runtime_error with
// libarchive's description.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct archive;

namespace gs {

class ZipReader {
public:
    enum class Mode { LocalHeaders, CentralDirectory };

    struct Entry {
        // Relative path with "/" separators as stored; directories end in "/".
        std::string name;
        bool isDirectory = false;
        // A symbolic link, a hard link, a device, a fifo or a socket.
        bool isSpecial = false;
        // The decompressed size the archive declares; -1 when it declares
        // none (a local header whose sizes follow in a data descriptor).
        std::int64_t size = -1;
    };

    // Opens the archive. Throws when it cannot be opened or is not a zip.
    explicit ZipReader(const std::string& path, Mode mode = Mode::LocalHeaders);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The next entry, or nothing at the end of the archive. Throws on a
    // corrupt or truncated archive and on a name that cannot be read.
    std::optional<Entry> Next();

    // Up to `size` decompressed bytes of the current entry; 0 at its end.
    // Throws on corrupt data (a bad checksum included), a truncated entry, or
    // an entry that gives more bytes than the limit set for it.
    std::size_t Read(char* buffer, std::size_t size);

    // The most bytes Read may give for the current entry; Next lifts it.
    // The archive's stated sizes are outside input: this is what holds an
    // entry to the size it was let in with.
    void LimitEntry(std::int64_t bytes) { mLimit = bytes; }

    const std::string& Path() const { return mPath; }

private:
    [[noreturn]] void Throw(const std::string& what) const;

    std::string mPath;
    ::archive* mArchive = nullptr;
    // Bytes the current entry may still give; negative: no limit.
    std::int64_t mLimit = -1;
};

}  // namespace gs
