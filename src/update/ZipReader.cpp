#include "update/ZipReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <stdexcept>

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
    mArchive = archive_read_new();
    if (!mArchive) throw std::runtime_error("zip " + mPath + ": out of memory");
    if (mode == Mode::LocalHeaders)
        archive_read_support_format_zip_streamable(mArchive);
    else
        archive_read_support_format_zip_seekable(mArchive);
    if (archive_read_open_filename(mArchive, mPath.c_str(), kReadBlock) != ARCHIVE_OK) {
        std::string why = archive_error_string(mArchive) ? archive_error_string(mArchive) : "cannot open";
        archive_read_free(mArchive);
        mArchive = nullptr;
        throw std::runtime_error("zip " + mPath + ": " + why);
    }
}

ZipReader::~ZipReader() {
    if (mArchive) {
        Utf8LocaleScope utf8;
        archive_read_free(mArchive);
    }
}

void ZipReader::Throw(const std::string& what) const {
    const char* why = archive_error_string(mArchive);
    throw std::runtime_error("zip " + mPath + ": " + what + (why ? std::string(": ") + why : std::string()));
}

std::optional<ZipReader::Entry> ZipReader::Next() {
    Utf8LocaleScope utf8;
    archive_entry* e = nullptr;
    int rc = archive_read_next_header(mArchive, &e);
    if (rc == ARCHIVE_EOF) return std::nullopt;
    if (rc < ARCHIVE_WARN) Throw("corrupt or truncated archive");
    const char* name = archive_entry_pathname(e);
    if (!name) Throw("an entry name cannot be read");
    Entry out;
    out.name = name;
    auto type = archive_entry_filetype(e);
    // A directory is told by its trailing "/" from here on, whatever marked it.
    if (type == AE_IFDIR && !out.name.empty() && out.name.back() != '/') out.name += '/';
    out.isDirectory = !out.name.empty() && out.name.back() == '/';
    out.isSpecial = (type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(e) != nullptr ||
                    archive_entry_symlink(e) != nullptr;
    if (archive_entry_size_is_set(e)) out.size = archive_entry_size(e);
    mLimit = -1;
    return out;
}

std::size_t ZipReader::Read(char* buffer, std::size_t size) {
    Utf8LocaleScope utf8;
    // One byte past the limit is asked for, so that an entry ending exactly
    // at it is told from one that goes on.
    if (mLimit >= 0 && static_cast<std::uint64_t>(mLimit) < size) size = static_cast<std::size_t>(mLimit) + 1;
    la_ssize_t n = archive_read_data(mArchive, buffer, size);
    if (n < 0) Throw("corrupt or truncated entry");
    if (mLimit >= 0) {
        if (n > mLimit)
            throw std::runtime_error("zip " + mPath + ": an entry gives more bytes than the archive declares for it");
        mLimit -= n;
    }
    return static_cast<std::size_t>(n);
}

}  // namespace gs
