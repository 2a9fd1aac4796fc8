#pragma once
// Which files below a directory have been written, from the kernel's file
// notifications (inotify). There is no thread and no scan of the tree: the
// kernel queues an event when a writer closes a file or a file is moved in,
// and TakeChanged drains the queue without blocking, so a caller that asks
// once per frame learns of a save in the next frame.
//
// Directories made (or moved in) later are watched from then on, and the files
// they already hold count as changed. Should the kernel's queue overflow,
// every file of the tree counts as changed. Linux only; one thread.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace gs {

class FileWatcher {
public:
    // Watches `dir` and every directory below it. Throws std::system_error
    // when the notifications cannot be set up (no such directory, no inotify).
    explicit FileWatcher(std::filesystem::path dir);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    const std::filesystem::path& Dir() const { return mDir; }

    // The files written and closed, or moved in, since the last call, that
    // are still there, as "/"-separated paths relative to the directory: each
    // once, in the order first seen. Never blocks.
    std::vector<std::string> TakeChanged();

private:
    // Watches rel (relative to mDir) and the directories below it; with
    // `found`, adds the files they hold. False when rel itself cannot be
    // watched (errno says why).
    bool AddTree(const std::filesystem::path& rel, std::vector<std::string>* found);
    void Note(std::string rel, std::vector<std::string>& out);

    std::filesystem::path mDir;
    int mFd = -1;
    std::unordered_map<int, std::filesystem::path> mWatches;  // descriptor -> directory relative to mDir
};

}  // namespace gs
