#include "update/FileMd5.h"

#include <fcntl.h>
#include <nettle/md5.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(2 * MD5_DIGEST_SIZE, '0');
    for (std::size_t i = 0; i < MD5_DIGEST_SIZE; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace gs
