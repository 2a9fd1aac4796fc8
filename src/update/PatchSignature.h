#pragma once
// Detached Ed25519 signatures of patch lists (nettle). A signature file
// ("patcher.txt.sig") holds the 64-byte signature over the exact bytes of
// "patcher.txt" as 128 hex digits, with optional white space around them.
// Keys are written as 64 hex digits: the public key, and the 32-byte secret
// seed of the signer.
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class PatchSignature {
public:
    // Whether `signatureText` is a good signature of `data` by `publicKeyHex`.
    // A malformed key or signature is a bad signature.
    static bool Verify(std::string_view publicKeyHex, std::string_view data, std::string_view signatureText);

    // The signature file's text (128 hex digits and a newline) for `data`,
    // signed with the seed; nothing when the seed is not 64 hex digits.
    static std::optional<std::string> Sign(std::string_view secretSeedHex, std::string_view data);

    // The public key (64 hex digits) of a seed; nothing when it is malformed.
    static std::optional<std::string> PublicKeyOf(std::string_view secretSeedHex);

    // Bytes of a hex text of exactly 2 * `size` digits (white space around it
    // allowed); nothing otherwise.
    static std::optional<std::string> FromHex(std::string_view hex, std::size_t size);
    static std::string ToHex(std::string_view bytes);
};

}  // namespace gs
