#include "shell/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace gs {

namespace {
// Written and closed, moved in; for directories also made; and the end of a
// watched directory, so its descriptor is forgotten.
constexpr std::uint32_t kMask =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

std::string Generic(const fs::path& p) { return p.lexically_normal().generic_string(); }
}  // namespace

FileWatcher::FileWatcher(fs::path dir) : mDir(std::move(dir)) {
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd < 0) throw std::system_error(errno, std::generic_category(), "inotify");
    if (!AddTree(fs::path(), nullptr)) {
        int err = errno;
        ::close(mFd);
        throw std::system_error(err, std::generic_category(), "cannot watch " + mDir.string());
    }
}

FileWatcher::~FileWatcher() {
    if (mFd >= 0) ::close(mFd);
}

void FileWatcher::Note(std::string rel, std::vector<std::string>& out) {
    if (std::find(out.begin(), out.end(), rel) == out.end()) out.push_back(std::move(rel));
}

bool FileWatcher::AddTree(const fs::path& rel, std::vector<std::string>* found) {
    fs::path abs = rel.empty() ? mDir : mDir / rel;
    int wd = inotify_add_watch(mFd, abs.c_str(), kMask);
    if (wd < 0) return false;  // gone again, or the watch limit: nothing to report from it
    mWatches[wd] = rel;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(abs, ec)) {
        fs::path child = rel / entry.path().filename();
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            AddTree(child, found);
        } else if (found && entry.is_regular_file(ec)) {
            Note(Generic(child), *found);
        }
    }
    return true;
}

std::vector<std::string> FileWatcher::TakeChanged() {
    std::vector<std::string> out;
    alignas(inotify_event) char buf[16 * 1024];
    for (;;) {
        ssize_t n = ::read(mFd, buf, sizeof buf);
        if (n <= 0) break;  // EAGAIN: the queue is empty
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                // Events were lost: anything may have changed.
                for (auto& [wd, dir] : mWatches) inotify_rm_watch(mFd, wd);
                mWatches.clear();
                AddTree(fs::path(), &out);
                continue;
            }
            auto dir = mWatches.find(ev->wd);
            if (dir == mWatches.end()) continue;
            if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                if (!(ev->mask & IN_IGNORED)) inotify_rm_watch(mFd, ev->wd);
                mWatches.erase(dir);
                continue;
            }
            if (ev->len == 0) continue;
            fs::path rel = dir->second / ev->name;
            if (ev->mask & IN_ISDIR) {
                if (ev->mask & (IN_CREATE | IN_MOVED_TO)) AddTree(rel, &out);
            } else if (ev->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
                Note(Generic(rel), out);
            }
        }
    }
    // A file written and then renamed or deleted (an editor's temporary file)
    // is no change to report.
    std::error_code ec;
    std::erase_if(out, [&](const std::string& rel) { return !fs::is_regular_file(mDir / rel, ec); });
    return out;
}

}  // namespace gs
