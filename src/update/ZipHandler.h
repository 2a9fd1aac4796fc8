#pragma once
// Unpacks a zip archive from disk into a directory, reporting progress as
// the percentage of its files written.
//
// Everything runs on the calling thread; one extraction at a time. Errors
// (an archive that cannot be read, a directory or file that cannot be made,
// an entry that would land outside the target) are thrown to the caller;
// files written before the error stay. Nothing is ever written outside the
// target directory: entries with absolute names or ".." segments, links and
// devices are refused, and so is a path that would pass through a link
// already in the target leading elsewhere. No entry writes more bytes than
// the archive's directory declares for it, so a caller that has checked the
// declared sizes knows the most an extraction can write.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "update/ProcessItem.h"
#include "update/ZipReader.h"

namespace gs {

class ZipHandler {
public:
    // Called with the percentage of files written, 0 to 100, two decimals.
    using ProcessChange = std::function<void(double)>;

    // The one instance, made on first use (safe against concurrent first use).
    static ZipHandler& GetInstance();

    // Entries keep their relative paths (always true).
    bool IsKeepPath() const { return _isKeepPath; }

    // Extracts every file of the archive into `unzipPath`; `changedDG` may be
    // empty. Returns once all files are written; throws on error.
    void UnpackAll(const std::string& zipFilePath, const std::string& unzipPath,
                   const ProcessChange& changedDG);

    // The extraction loop. `directName`: "*" for every file; a name with an
    // extension for that one entry only; otherwise a prefix of the entries
    // extracted. `processKey` names a record in ProcessItems.
    void UnpackFiles(const std::string& zipFilePath, const std::string& unzipPath,
                     const ProcessChange& changedDG, const std::string& directName,
                     const std::string& processKey);

    // Writes the current entry of `entryStream` to `filePath` (truncating an
    // existing file, replacing a link) and reports progress before closing it.
    void HandleFile(const std::string& filePath, ZipReader& entryStream, const std::string& processKey,
                    const ProcessChange& changedDG);

    // Counts one more file for the record and returns the new percentage,
    // rounded to two decimals, halves to even, at most 100; 100 when nothing
    // was counted.
    double AddOneAndReport(const std::string& processItemKey);

    // The entries the archive's central directory lists, in its order, with
    // their declared sizes; reads no entry's data. Throws when the archive
    // has no readable directory (cut short, not a zip).
    std::vector<ZipReader::Entry> GetZipDirectory(const std::string& zipPath);

    // File entries of the archive, from its central directory (nothing is
    // inflated), or in a pass over its local headers when it has no readable
    // directory; never throws: an error ends the count (0 when the archive
    // cannot be opened).
    int GetZipFileCount(const std::string& zipPath);

    // Records of the extractions under way, keyed by a fresh GUID each.
    std::map<std::string, ProcessItem> ProcessItems;

private:
    ZipHandler() = default;

    class SingleHelper {
    public:
        static ZipHandler& GetEmperor();
    };

    bool _isKeepPath = true;
};

}  // namespace gs
