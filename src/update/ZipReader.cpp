#include "update/ZipReader.h"

#include <locale.h>

#include <stdexcept>

#include "update/ArchiveLibrary.h"

namespace gs {

namespace {

// libarchive converts UTF-8 entry names to the thread's locale and gives up
// on names the locale cannot hold ("C" holds only ASCII). Each call into it
// runs under a UTF-8 locale for this thread alone, so names come out as the
// UTF-8 bytes that Linux file names are.
class Utf8LocaleScope {
public:
    Utf8LocaleScope() {
        static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8) mOld = uselocale(utf8);
    }
    ~Utf8LocaleScope() {
        if (mOld) uselocale(mOld);
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t mOld = nullptr;
};

constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

ZipReader::ZipReader(const std::string& path, Mode mode) : mPath(path) {
    Utf8LocaleScope utf8;
    mArchive = LibArchive().read_new();
    if (!mArchive) throw std::runtime_error("zip " + mPath + ": out of memory");
    if (mode == Mode::LocalHeaders)
        LibArchive().read_support_format_zip_streamable(mArchive);
    else
        LibArchive().read_support_format_zip_seekable(mArchive);
    if (LibArchive().read_open_filename(mArchive, mPath.c_str(), kReadBlock) != ARCHIVE_OK) {
        std::string why = LibArchive().error_string(mArchive) ? LibArchive().error_string(mArchive) : "cannot open";
        LibArchive().read_free(mArchive);
        mArchive = nullptr;
        throw std::runtime_error("zip " + mPath + ": " + why);
    }
}

ZipReader::~ZipReader() {
    if (mArchive) {
        Utf8LocaleScope utf8;
        LibArchive().read_free(mArchive);
    }
}

void ZipReader::Throw(const std::string& what) const {
    const char* why = LibArchive().error_string(mArchive);
    throw std::runtime_error("zip " + mPath + ": " + what + (why ? std::string(": ") + why : std::string()));
}

std::optional<ZipReader::Entry> ZipReader::Next() {
    Utf8LocaleScope utf8;
    archive_entry* e = nullptr;
    int rc = LibArchive().read_next_header(mArchive, &e);
    if (rc == ARCHIVE_EOF) return std::nullopt;
    if (rc < ARCHIVE_WARN) Throw("corrupt or truncated archive");
    const char* name = LibArchive().entry_pathname(e);
    if (!name) Throw("an entry name cannot be read");
    Entry out;
    out.name = name;
    auto type = LibArchive().entry_filetype(e);
    // A directory is told by its trailing "/" from here on, whatever marked it.
    if (type == AE_IFDIR && !out.name.empty() && out.name.back() != '/') out.name += '/';
    out.isDirectory = !out.name.empty() && out.name.back() == '/';
    out.isSpecial = (type != AE_IFREG && type != AE_IFDIR) || LibArchive().entry_hardlink(e) != nullptr ||
                    LibArchive().entry_symlink(e) != nullptr;
    if (LibArchive().entry_size_is_set(e)) out.size = LibArchive().entry_size(e);
    mLimit = -1;
    return out;
}

std::size_t ZipReader::Read(char* buffer, std::size_t size) {
    Utf8LocaleScope utf8;
    // One byte past the limit is asked for, so that an entry ending exactly
    // at it is told from one that goes on.
    if (mLimit >= 0 && static_cast<std::uint64_t>(mLimit) < size) size = static_cast<std::size_t>(mLimit) + 1;
    la_ssize_t n = LibArchive().read_data(mArchive, buffer, size);
    if (n < 0) Throw("corrupt or truncated entry");
    if (mLimit >= 0) {
        if (n > mLimit)
            throw std::runtime_error("zip " + mPath + ": an entry gives more bytes than the archive declares for it");
        mLimit -= n;
    }
    return static_cast<std::size_t>(n);
}

}  // namespace gs
