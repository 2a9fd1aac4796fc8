#include "net/ARCFourSecurity.h"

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
    // once per call.
    uint8_t* s = perm;
    unsigned i = index1, j = index2;
    for (int32_t k = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        const unsigned a = s[i];
        j = (j + a) & 0xFF;
        const unsigned b = s[j];
        s[j] = static_cast<uint8_t>(a);
        s[i] = static_cast<uint8_t>(b);
        p[k] ^= s[(a + b) & 0xFF];
    }
    index1 = static_cast<uint8_t>(i);
    index2 = static_cast<uint8_t>(j);
}

}  // namespace Authc
