/*
 * Zips a directory into a pack, takes the MD5 of the finished file and, when a patch list is
 * named, records the pack there and can sign the list. MakeUpdate checks the options, version.txt
 * and the key before it writes anything. The steps then depend on each other in order: the MD5
 * needs the renamed pack, the list entry needs the MD5, and the signature needs the final list.
 * Packs and lists are built under a .tmp name and renamed into place.
 */
#include "MakeUpdate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "update/ArchiveLibrary.h"
#include "update/FileMd5.h"
#include "update/PatchSignature.h"
#include "update/Patcher.h"
#include "update/Version.h"

namespace fs = std::filesystem;

namespace gs {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw MakeUpdateError(what); }

// An empty file gives an empty string; only a failed open is reported here.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes `bytes` next to `p` and renames it into place.
void WriteAtomically(const fs::path& p, const std::string& bytes) {
    // The suffix goes on the whole name, patcher.txt becoming patcher.txt.tmp. Staying in the same
    // directory lets the rename replace the target without copying between file systems.
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // This scope closes the stream before the rename, which an open file would block on
        // Windows.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) Fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, p);
}

// Regular files below `dir`, relative, "/"-separated, version.txt first and
// the rest sorted.
std::vector<std::string> PackFiles(const fs::path& dir) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        // symlink_status describes the link itself; status would follow it, and the link test
        // below would never match.
        const auto st = it->symlink_status();
        std::string rel = it->path().lexically_relative(dir).generic_string();
        if (fs::is_symlink(st)) Fail("refusing the link " + rel + ": a pack holds regular files only");
        if (fs::is_directory(st)) continue;
        if (!fs::is_regular_file(st)) Fail("refusing the special file " + rel);
        if (rel != "version.txt") files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    // Only the top-level version.txt was held back above; one in a subdirectory has a longer
    // relative path and is sorted with the rest. MakeUpdate has already checked that the top one
    // is a regular file.
    files.insert(files.begin(), "version.txt");
    return files;
}

// A DOS date the zip format can hold; fixed so that the same tree gives the same bytes.
constexpr time_t kStamp = 946684800;  // 2000-01-01

void WriteZip(const fs::path& dir, const std::vector<std::string>& files, const fs::path& out) {
    struct ArchiveFree {
        // Runs on a throw too, so a failed zip still releases its libarchive handle.
        void operator()(archive* a) const { LibArchive().write_free(a); }
    };
    const ArchiveLibrary& la = LibArchive();
    std::unique_ptr<archive, ArchiveFree> a(la.write_new());
    auto check = [&](int rc, const std::string& what) {
        // libarchive's codes get more negative as they get worse: ARCHIVE_OK and ARCHIVE_WARN
        // pass, ARCHIVE_FAILED and ARCHIVE_FATAL throw.
        if (rc < ARCHIVE_WARN) {
            const char* why = la.error_string(a.get());
            Fail(what + ": " + (why ? why : "libarchive error"));
        }
    };
    check(la.write_set_format_zip(a.get()), "zip format");
    check(la.write_zip_set_compression_deflate(a.get()), "zip compression");
    check(la.write_open_filename(a.get(), out.string().c_str()), "cannot create " + out.string());
    std::vector<char> buffer(1 << 20);
    for (const auto& rel : files) {
        fs::path src = dir / rel;
        std::ifstream in(src, std::ios::binary);
        if (!in) Fail("cannot read " + src.string());
        std::unique_ptr<archive_entry, decltype(la.entry_free)> e(la.entry_new(), la.entry_free);
        la.entry_set_pathname_utf8(e.get(), rel.c_str());
        la.entry_set_filetype(e.get(), AE_IFREG);
        // The mode and the time are constants rather than the file's own, so a fresh checkout of
        // the same tree does not change the pack.
        la.entry_set_perm(e.get(), 0644);
        la.entry_set_size(e.get(), static_cast<la_int64_t>(fs::file_size(src)));
        la.entry_set_mtime(e.get(), kStamp, 0);
        check(la.write_header(a.get(), e.get()), "zip entry " + rel);
        // The last read usually comes up short and sets eof, but its bytes still count through
        // gcount. An empty file reads 0 bytes and writes none.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            std::streamsize n = in.gcount();
            // write_data returns a byte count, so just a negative value is a failure; passing
            // ARCHIVE_FATAL to check makes it throw with libarchive's message.
            if (n > 0 && la.write_data(a.get(), buffer.data(), static_cast<std::size_t>(n)) < 0)
                check(ARCHIVE_FATAL, "zip data " + rel);
        }
        if (in.bad()) Fail("cannot read " + src.string());
    }
    // Closing writes the zip's central directory, so it can fail after every entry went well.
    // Leaving it to write_free would lose that error.
    check(la.write_close(a.get()), "cannot finish " + out.string());
}

// Edits the list as an XML tree, so the elements of other packs are carried over, and writes it
// only once the new text parses.
void UpdatePatcher(const MakeUpdateOptions& o, const std::string& md5) {
    fs::path list(o.patcher);
    pugi::xml_document doc;
    std::error_code ec;
    if (fs::exists(list, ec)) {
        std::string text = ReadAll(list);
        try {
            // Parsed just to reject a bad list; the result is dropped, and the editing is done on
            // the pugixml document.
            Patcher::Parse(text);
        } catch (const std::exception& e) {
            Fail(o.patcher + ": " + e.what());
        }
        doc.load_buffer(text.data(), text.size());
    } else {
        if (o.url.empty()) Fail("--url is needed to start the new patch list " + o.patcher);
        doc.append_child("packs").append_attribute("url");
    }
    pugi::xml_node packs = doc.document_element();
    if (!o.url.empty()) packs.attribute("url").set_value(o.url.c_str());
    const std::string name = fs::path(o.out).filename().string();
    pugi::xml_node pack;
    // The file name alone identifies a pack: out/v2.zip replaces the element named v2.zip,
    // whatever its type or client.
    for (pugi::xml_node n : packs.children("pack"))
        if (name == n.attribute("name").value()) pack = n;
    if (!pack) pack = packs.append_child("pack");
    // Starting from no attributes gives a replaced element the same attributes in the same order
    // as a new one.
    pack.remove_attributes();
    pack.append_attribute("type").set_value(o.type.c_str());
    pack.append_attribute("name").set_value(name.c_str());
    pack.append_attribute("path").set_value(o.path.c_str());
    pack.append_attribute("versioncode").set_value(std::to_string(o.versionCode).c_str());
    pack.append_attribute("versionstring").set_value(o.versionString.c_str());
    pack.append_attribute("md5").set_value(md5.c_str());
    pack.append_attribute("client").set_value(o.client.c_str());
    std::ostringstream ss;
    doc.save(ss, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string text = ss.str();
    try {
        // Checked before the write, so a value that spoils the list leaves the old file in place.
        Patcher::Parse(text);
    } catch (const std::exception& e) {
        Fail(std::string("the patch list would not read back: ") + e.what());
    }
    WriteAtomically(list, text);
}

}  // namespace

MakeUpdateReport MakeUpdate(const MakeUpdateOptions& o) {
    if (o.type != "all" && o.type != "diff") Fail("--type must be all or diff");
    if (o.client.empty()) Fail("--client must not be empty (all, or a client version)");
    if (o.out.empty()) Fail("--out is required");
    if (!o.signKey.empty() && o.patcher.empty()) Fail("--sign-key signs the patch list: --patcher is needed too");
    std::error_code ec;
    const fs::path dir(o.dir);
    if (!fs::is_directory(dir, ec)) Fail(o.dir + " is not a directory");
    const fs::path version = dir / "version.txt";
    // symlink_status makes a linked version.txt fail here, as PackFiles would refuse it later.
    if (!fs::is_regular_file(fs::symlink_status(version, ec))) Fail(o.dir + " has no version.txt at its top");
    try {
        Version v = Version::Parse(ReadAll(version));
        if (v.VersionCode != o.versionCode)
            Fail("version.txt says version " + std::to_string(v.VersionCode) + ", --version-code says " +
                 std::to_string(o.versionCode));
    } catch (const MakeUpdateError&) {
        // MakeUpdateError is a std::exception too; without this clause the next one would catch
        // the mismatch above and put the path in front of its message.
        throw;
    } catch (const std::exception& e) {
        Fail(version.string() + ": " + e.what());
    }

    std::optional<std::string> seed;
    if (!o.signKey.empty()) {
        seed = ReadAll(o.signKey);
        // Tested before the pack is made, so a bad key stops the run with no output changed.
        if (!PatchSignature::PublicKeyOf(*seed)) Fail(o.signKey + " does not hold 64 hex digits of an Ed25519 secret key");
    }

    const fs::path out(o.out);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    fs::path tmp = out;
    tmp += ".tmp";
    try {
        // PackFiles finishes its walk before WriteZip creates the temporary file.
        WriteZip(dir, PackFiles(dir), tmp);
        fs::rename(tmp, out);
    } catch (...) {
        // Passing ec keeps a failed removal from throwing in place of the first error.
        fs::remove(tmp, ec);
        throw;
    }

    MakeUpdateReport report;
    auto md5 = FileMd5::Compute(out.string());
    if (!md5) Fail("cannot read back " + o.out);
    report.md5 = *md5;
    report.bytes = static_cast<std::int64_t>(fs::file_size(out));

    if (!o.patcher.empty()) {
        UpdatePatcher(o, report.md5);
        if (seed) {
            // Signs the bytes read back from the list, so the signature covers exactly what
            // UpdatePatcher saved.
            auto sig = PatchSignature::Sign(*seed, ReadAll(o.patcher));
            WriteAtomically(o.patcher + ".sig", *sig);
            // The same seed gave a key in the check above, so there is a value to take.
            report.publicKey = *PatchSignature::PublicKeyOf(*seed);
        }
    }
    return report;
}

}  // namespace gs
