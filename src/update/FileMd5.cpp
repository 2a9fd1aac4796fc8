#include "update/FileMd5.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "shell/Common.h"

namespace gs {

std::optional<std::string> FileMd5::Compute(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    constexpr std::size_t kBlock = 1 << 20;
    auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    md5_ctx ctx;
    md5_init(&ctx);
    for (;;) {
        ssize_t n = ::read(fd, buffer.get(), kBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        md5_update(&ctx, static_cast<std::size_t>(n), buffer.get());
    }
    return Common::MD5Hex(ctx);
}

}  // namespace gs
