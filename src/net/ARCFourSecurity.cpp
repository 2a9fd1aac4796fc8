#include "net/ARCFourSecurity.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace Authc {

void ARCFourSecurity::SetParameter(const Octets& key) {
    const int32_t keylen = key.Length();
    if (keylen < 1) throw std::invalid_argument("ARCFourSecurity.SetParameter: the key is empty");
    const uint8_t* k = key.Buffer();
    for (int i = 0; i < 256; ++i) perm[i] = static_cast<uint8_t>(i);
    unsigned j = 0;
    for (int i = 0, ki = 0; i < 256; ++i) {
        j = (j + perm[i] + k[ki]) & 0xFF;
        const uint8_t t = perm[i];
        perm[i] = perm[j];
        perm[j] = t;
        if (++ki == keylen) ki = 0;
    }
    index1 = index2 = 0;
}

Octets& ARCFourSecurity::Update(Octets& data) {
    Crypt(data.Buffer(), data.Length());
    return data;
}

void ARCFourSecurity::Crypt(uint8_t* p, int32_t n) {
    // Indices live in registers as full words; the byte fields are written back
    // once per call. Eight keystream bytes are gathered into one word and XORed
    // at once: one load and one store per eight bytes instead of eight of each.
    uint8_t* s = perm;
    unsigned i = index1, j = index2;
    const auto step = [&]() -> unsigned {
        i = (i + 1) & 0xFF;
        const unsigned a = s[i];
        j = (j + a) & 0xFF;
        const unsigned b = s[j];
        s[j] = static_cast<uint8_t>(a);
        s[i] = static_cast<uint8_t>(b);
        return s[(a + b) & 0xFF];
    };
    int32_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 8 <= n; k += 8) {
            uint64_t ks = 0;
#pragma GCC unroll 8
            for (int b = 0; b < 8; ++b) ks |= uint64_t{step()} << (8 * b);
            uint64_t v;
            std::memcpy(&v, p + k, 8);
            v ^= ks;
            std::memcpy(p + k, &v, 8);
        }
    }
    for (; k < n; ++k) p[k] ^= static_cast<uint8_t>(step());
    index1 = static_cast<uint8_t>(i);
    index2 = static_cast<uint8_t>(j);
}

}  // namespace Authc
