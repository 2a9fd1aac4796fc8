/*
 * Turns script text into cipher text and back, with the key and IV taken from the build settings
 * or from the caller. Encrypt pads, enciphers and then encodes as Base64; Decrypt undoes these
 * steps in reverse order and checks the padding last. The short overloads fetch the settings and
 * pass them to the explicit ones, which do the work. Malformed settings, text or padding end in a
 * CipherError, never in a partial result.
 */
#include "shell/ScriptCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cstdint>

#include "shell/BuildSettings.h"

namespace gs {

namespace {
const std::uint8_t* U8(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* U8(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

void SetKey(des_ctx& ctx, std::string_view key) {
    // nettle gets a bare pointer and reads eight bytes from it, so the length must be checked
    // first.
    if (key.size() != DES_KEY_SIZE) throw CipherError("DES key must be 8 bytes");
    // A weak key still works in DES; nettle only reports it.
    des_set_key(&ctx, U8(key));
}

// The alphabet's values; 0xff for every other byte.
constexpr std::array<std::uint8_t, 256> kBase64Values = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(0xff);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
    return t;
}();

// Decodes into out (room for text.size() / 4 * 3 + 3 bytes); returns the
// length. Whole groups of four alphabet characters are decoded here, four at
// a time; anything else (whitespace, padding, a group cut by a line break)
// goes through nettle's decoder one character at a time until it is back on
// a group boundary, so what is accepted is exactly what nettle accepts.
std::size_t Base64Decode(std::string_view text, std::uint8_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    std::uint8_t* o = out;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    while (p < end) {
        while (end - p >= 4) {
            const unsigned a = kBase64Values[p[0]], b = kBase64Values[p[1]], c = kBase64Values[p[2]],
                           d = kBase64Values[p[3]];
            // Alphabet values stop at 63, so bit 7 can come only from the 0xff filler, and one
            // test covers all four characters.
            if ((a | b | c | d) & 0x80) break;
            // Four 6-bit values make 24 bits, or three bytes: "TWFu" gives 19, 22, 5, 46, which is
            // 0x4D616E, "Man".
            const unsigned w = a << 18 | b << 12 | c << 6 | d;
            o[0] = static_cast<std::uint8_t>(w >> 16);
            o[1] = static_cast<std::uint8_t>(w >> 8);
            o[2] = static_cast<std::uint8_t>(w);
            o += 3;
            p += 4;
        }
        // Runs at least once, so a character the fast loop refused is consumed and the outer loop
        // advances. Once padding has been seen it stays here to the end of the text, so that
        // nettle judges whatever follows the padding.
        do {
            if (p == end) break;
            const int n = base64_decode_single(&ctx, o, static_cast<char>(*p++));
            if (n < 0) throw CipherError("script text is not valid Base64");
            o += n;
        } while (ctx.bits != 0 || ctx.padding != 0);
    }
    // Catches text that stops inside a group, such as three characters with no "=".
    if (!base64_decode_final(&ctx)) throw CipherError("script text is not valid Base64");
    return static_cast<std::size_t>(o - out);
}

std::string Base64Encode(std::string_view bytes) {
    // The raw length counts whole groups including padding: 8 bytes need 12 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), U8(bytes));
    return out;
}
}  // namespace

std::string ScriptCipher::SettingKey() {
    std::string key = BuildSettings::Get("script.key");
    // The size is in bytes, so a character outside ASCII counts more than once.
    if (key.size() != 8) throw CipherError("build setting script.key must be 8 characters");
    return key;
}

std::string ScriptCipher::SettingIv() {
    const std::string& hex = BuildSettings::Get("script.iv");
    if (hex.size() != 16) throw CipherError("build setting script.iv must be 16 hex digits");
    std::string iv(8, '\0');
    for (std::size_t i = 0; i < 8; ++i) {
        auto nibble = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            throw CipherError("build setting script.iv must be 16 hex digits");
        };
        // The first digit is the high half: "3c" gives 3 * 16 + 12 = 60.
        iv[i] = static_cast<char>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
    }
    return iv;
}

// Nothing is cached here: key and IV are read from the settings on each call.
std::string ScriptCipher::Decrypt(std::string_view text) { return Decrypt(text, SettingKey(), SettingIv()); }
std::string ScriptCipher::Encrypt(std::string_view plain) { return Encrypt(plain, SettingKey(), SettingIv()); }

std::string ScriptCipher::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
    if (iv.size() != DES_BLOCK_SIZE) throw CipherError("DES IV must be 8 bytes");
    des_ctx ctx;
    SetKey(ctx, key);
    // One buffer: decoded into, deciphered in place, cut to the plain text.
    std::string plain(text.size() / 4 * 3 + 3, '\0');
    plain.resize(Base64Decode(text, U8(plain)));
    // The empty check also protects plain.back() below. Encrypt adds at least one byte of padding,
    // so even an empty script has a full block here.
    if (plain.empty() || plain.size() % DES_BLOCK_SIZE != 0)
        throw CipherError("script cipher text is not a whole number of DES blocks");
    std::uint8_t ivBuf[DES_BLOCK_SIZE];
    // CBC overwrites its IV buffer as it goes along, so it works on a copy and the caller's bytes
    // stay as they were.
    std::copy(U8(iv), U8(iv) + DES_BLOCK_SIZE, ivBuf);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, ivBuf, plain.size(),
                U8(plain), U8(plain));
    auto pad = static_cast<unsigned char>(plain.back());
    // The last byte says how many bytes to cut, and each of those must hold the same number: 16
    // bytes ending in 3, 3, 3 leave 13. The range check comes first because the loop and the final
    // resize subtract this count from the size.
    if (pad < 1 || pad > DES_BLOCK_SIZE) throw CipherError("script deciphers to bad padding (wrong key or IV?)");
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad)
            throw CipherError("script deciphers to bad padding (wrong key or IV?)");
    plain.resize(plain.size() - pad);
    return plain;
}

std::string ScriptCipher::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    if (iv.size() != DES_BLOCK_SIZE) throw CipherError("DES IV must be 8 bytes");
    des_ctx ctx;
    SetKey(ctx, key);
    // Ranges from 1 to 8: 13 bytes get 3 more, while 16 bytes get a whole extra block, so that the
    // last byte is a padding count for Decrypt even when the text already fits.
    std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string data;
    data.reserve(plain.size() + pad);
    data.append(plain);
    data.append(pad, static_cast<char>(pad));
    std::uint8_t ivBuf[DES_BLOCK_SIZE];
    std::copy(U8(iv), U8(iv) + DES_BLOCK_SIZE, ivBuf);
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, ivBuf, data.size(), U8(data),
                U8(data));
    return Base64Encode(data);
}

}  // namespace gs
