/*
 * Converts between hex text and raw bytes, and hands the bytes to nettle's Ed25519 functions to
 * check a signature, make one or derive a public key. Keys, seeds and signatures all pass through
 * FromHex first: nettle reads them as fixed-size buffers without being told a length, so a short
 * one must be turned away before the call. No state is kept between calls.
 */
#include "update/PatchSignature.h"

#include <nettle/eddsa.h>

#include <cctype>

namespace gs {

namespace {
const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// The -1 lets FromHex tell a bad character from the digit 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> PatchSignature::FromHex(std::string_view hex, std::size_t size) {
    // std::isspace is undefined for negative values, which a plain char above 0x7F can have; hence
    // the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!hex.empty() && space(hex.front())) hex.remove_prefix(1);
    while (!hex.empty() && space(hex.back())) hex.remove_suffix(1);
    // Checked before the loop, so hex[2 * i + 1] stays in range. White space between digits counts
    // towards the length and then fails as a digit.
    if (hex.size() != 2 * size) return std::nullopt;
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // High digit first: "4f" gives 4 * 16 + 15 = 79.
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string PatchSignature::ToHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned so that a byte such as 0xA7 gives the indexes 10 and 7 ("a7"), not a
    // negative one.
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

bool PatchSignature::Verify(std::string_view publicKeyHex, std::string_view data, std::string_view signatureText) {
    auto pub = FromHex(publicKeyHex, ED25519_KEY_SIZE);
    auto sig = FromHex(signatureText, ED25519_SIGNATURE_SIZE);
    if (!pub || !sig) return false;
    return ed25519_sha512_verify(Bytes(*pub), data.size(), reinterpret_cast<const std::uint8_t*>(data.data()),
                                 Bytes(*sig)) == 1;
}

std::optional<std::string> PatchSignature::PublicKeyOf(std::string_view secretSeedHex) {
    auto seed = FromHex(secretSeedHex, ED25519_KEY_SIZE);
    if (!seed) return std::nullopt;
    std::string pub(ED25519_KEY_SIZE, '\0');
    ed25519_sha512_public_key(reinterpret_cast<std::uint8_t*>(pub.data()), Bytes(*seed));
    return ToHex(pub);
}

std::optional<std::string> PatchSignature::Sign(std::string_view secretSeedHex, std::string_view data) {
    auto seed = FromHex(secretSeedHex, ED25519_KEY_SIZE);
    if (!seed) return std::nullopt;
    // Nettle's signing takes the public key beside the seed; deriving it here means the two cannot
    // disagree.
    std::string pub(ED25519_KEY_SIZE, '\0');
    ed25519_sha512_public_key(reinterpret_cast<std::uint8_t*>(pub.data()), Bytes(*seed));
    std::string sig(ED25519_SIGNATURE_SIZE, '\0');
    ed25519_sha512_sign(Bytes(pub), Bytes(*seed), data.size(), reinterpret_cast<const std::uint8_t*>(data.data()),
                        reinterpret_cast<std::uint8_t*>(sig.data()));
    // Verify accepts the newline, as FromHex trims it.
    return ToHex(sig) + "\n";
}

}  // namespace gs
