/*
 * Runs a Nettle MD5 context that the constructor prepares once; Update feeds it, and Final writes
 * the digest and leaves it ready for another message.
 */
#include "net/MD5HashSecurity.h"

namespace Authc {

MD5HashSecurity::MD5HashSecurity() { md5_init(&md5); }

Octets& MD5HashSecurity::Update(Octets& data) {
    if (data.Length() > 0) md5_update(&md5, static_cast<size_t>(data.Length()), data.Buffer());
    return data;
}

Octets& MD5HashSecurity::Final(Octets& digest) {
    uint8_t d[MD5_DIGEST_SIZE];
    md5_digest(&md5, MD5_DIGEST_SIZE, d);  // also starts a new digest
    digest.Clear();
    digest.Insert(d, MD5_DIGEST_SIZE);
    return digest;
}

}  // namespace Authc
