#pragma once
// ARCFourSecurity: the RC4 stream cipher (no keystream discard), in place.
// Never keyed, its permutation is all zero and it leaves data unchanged.
#include <cstdint>

#include "net/Security.h"

namespace Authc {

class ARCFourSecurity : public Security {
public:
    // Keys RC4 with the valid bytes of key and restarts the keystream.
    // Throws std::invalid_argument for an empty key.
    void SetParameter(const Octets& key) override;
    // XORs the keystream into the valid bytes of data, continuing from the
    // previous call; returns data. No allocation.
    Octets& Update(Octets& data) override;

    // The same on a plain span of bytes (what Update does to data's bytes).
    void Crypt(uint8_t* p, int32_t n);

private:
    uint8_t index1 = 0;
    uint8_t index2 = 0;
    uint8_t perm[256] = {};
};

}  // namespace Authc
