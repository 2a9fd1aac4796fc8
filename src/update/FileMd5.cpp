#include "update/FileMd5.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "engine/core/SharedLibrary.h"
#include "shell/Common.h"
#include "shell/LogManager.h"

namespace gs {

namespace {

// libcrypto's MD5 is the fastest at hand; the library is opened with the
// first digest, as most runs never take one.
#define GS_CRYPTO_FUNCTIONS(X)                                                                     \
    X(EVP_, MD_CTX_new) X(EVP_, MD_CTX_free) X(EVP_, md5) X(EVP_, DigestInit_ex) X(EVP_, DigestUpdate) \
    X(EVP_, DigestFinal_ex)

struct CryptoLibrary {
    GS_CRYPTO_FUNCTIONS(GS_LIBRARY_MEMBER)

    CryptoLibrary() {
        SharedLibrary lib(GS_SONAME_CRYPTO);
        GS_CRYPTO_FUNCTIONS(GS_LIBRARY_BIND)
    }
};

const CryptoLibrary* LibCrypto() {
    try {
        return &Library<CryptoLibrary>();
    } catch (const std::exception& e) {
        LogManager::GetInstance().LogError(std::string("md5: ") + e.what());
        return nullptr;
    }
}

}  // namespace

std::optional<std::string> FileMd5::Compute(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    const CryptoLibrary* crypto = LibCrypto();
    if (!crypto) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(crypto->MD_CTX_free)> ctx(crypto->MD_CTX_new(), crypto->MD_CTX_free);
    if (!ctx || !crypto->DigestInit_ex(ctx.get(), crypto->md5(), nullptr)) return std::nullopt;
    // Blocks small enough to be hashed while they are still in the core's
    // cache: a block of a megabyte is read back from memory.
    constexpr std::size_t kBlock = 128 << 10;
    auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    for (;;) {
        ssize_t n = ::read(fd, buffer.get(), kBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (!crypto->DigestUpdate(ctx.get(), buffer.get(), static_cast<std::size_t>(n))) return std::nullopt;
    }
    std::uint8_t digest[16];
    unsigned int size = 0;
    if (!crypto->DigestFinal_ex(ctx.get(), digest, &size) || size != sizeof digest) return std::nullopt;
    return Common::MD5Hex(digest);
}

}  // namespace gs
