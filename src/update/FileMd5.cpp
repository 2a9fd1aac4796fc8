#include "update/FileMd5.h"

#include <fcntl.h>
#include <openssl/evp.h>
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

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || !EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr)) return std::nullopt;
    // Blocks small enough to be hashed while they are still in the core's
    // cache: a block of a megabyte is read back from memory.
    constexpr std::size_t kBlock = 128 << 10;
    auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    for (;;) {
        ssize_t n = ::read(fd, buffer.get(), kBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (!EVP_DigestUpdate(ctx.get(), buffer.get(), static_cast<std::size_t>(n))) return std::nullopt;
    }
    std::uint8_t digest[16];
    unsigned int size = 0;
    if (!EVP_DigestFinal_ex(ctx.get(), digest, &size) || size != sizeof digest) return std::nullopt;
    return Common::MD5Hex(digest);
}

}  // namespace gs
