/*
 * Keeps an optional nettle HMAC-MD5 context that the constructor or SetParameter creates, Update
 * feeds and Final reads out.
 */
#include "net/HMACMD5HashSecurity.h"

#include <sys/random.h>

#include <cerrno>

namespace Authc {

namespace {

bool RandomBytes(uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            // A signal interrupted the call before it delivered anything, so the same request is
            // repeated.
            if (errno == EINTR) continue;
            return false;
        }
        // getrandom may return fewer bytes than asked: 10 of 16 leaves 6 for the next round.
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

HMACMD5HashSecurity::HMACMD5HashSecurity() {
    uint8_t key[16];
    if (RandomBytes(key, sizeof key)) {
        hmac.emplace();
        hmac_md5_set_key(&*hmac, sizeof key, key);
    }
}

void HMACMD5HashSecurity::SetParameter(const Octets& key) {
    // A fresh context drops whatever Update fed under the previous key.
    hmac.emplace();
    static const uint8_t kNoKey = 0;
    const uint8_t* k = key.Buffer() ? key.Buffer() : &kNoKey;
    hmac_md5_set_key(&*hmac, static_cast<size_t>(key.Capacity()), k);
}

Octets& HMACMD5HashSecurity::Update(Octets& data) {
    if (hmac && data.Length() > 0) hmac_md5_update(&*hmac, static_cast<size_t>(data.Length()), data.Buffer());
    return data;
}

Octets& HMACMD5HashSecurity::Final(Octets& digest) {
    if (!hmac) return digest;
    uint8_t d[MD5_DIGEST_SIZE];
    hmac_md5_digest(&*hmac, MD5_DIGEST_SIZE, d);
    digest.Clear();
    digest.Insert(d, MD5_DIGEST_SIZE);
    return digest;
}

}  // namespace Authc
