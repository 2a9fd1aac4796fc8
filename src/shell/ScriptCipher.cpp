#include "shell/ScriptCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <vector>

#include "shell/BuildSettings.h"

namespace gs {

namespace {
const std::uint8_t* U8(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* U8(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

void SetKey(des_ctx& ctx, std::string_view key) {
    if (key.size() != DES_KEY_SIZE) throw CipherError("DES key must be 8 bytes");
    // A weak key still works in DES; nettle only reports it.
    des_set_key(&ctx, U8(key));
}

std::string Base64Decode(std::string_view text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t len = out.size();
    if (!base64_decode_update(&ctx, &len, U8(out), text.size(), reinterpret_cast<const char*>(text.data())) ||
        !base64_decode_final(&ctx))
        throw CipherError("script text is not valid Base64");
    out.resize(len);
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), U8(bytes));
    return out;
}
}  // namespace

std::string ScriptCipher::SettingKey() {
    std::string key = BuildSettings::Get("script.key");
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
        iv[i] = static_cast<char>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
    }
    return iv;
}

std::string ScriptCipher::Decrypt(std::string_view text) { return Decrypt(text, SettingKey(), SettingIv()); }
std::string ScriptCipher::Encrypt(std::string_view plain) { return Encrypt(plain, SettingKey(), SettingIv()); }

std::string ScriptCipher::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
    std::string data = Base64Decode(text);
    if (data.empty() || data.size() % DES_BLOCK_SIZE != 0)
        throw CipherError("script cipher text is not a whole number of DES blocks");
    if (iv.size() != DES_BLOCK_SIZE) throw CipherError("DES IV must be 8 bytes");
    des_ctx ctx;
    SetKey(ctx, key);
    std::uint8_t ivBuf[DES_BLOCK_SIZE];
    std::copy(U8(iv), U8(iv) + DES_BLOCK_SIZE, ivBuf);
    std::string plain(data.size(), '\0');
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, ivBuf, data.size(),
                U8(plain), U8(data));
    auto pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > DES_BLOCK_SIZE) throw CipherError("script deciphers to bad padding (wrong key or IV?)");
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad)
            throw CipherError("script deciphers to bad padding (wrong key or IV?)");
    plain.resize(plain.size() - pad);
    return plain;
}

std::string ScriptCipher::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    if (iv.size() != DES_BLOCK_SIZE) throw CipherError("DES IV must be 8 bytes");
    std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string data(plain);
    data.append(pad, static_cast<char>(pad));
    des_ctx ctx;
    SetKey(ctx, key);
    std::uint8_t ivBuf[DES_BLOCK_SIZE];
    std::copy(U8(iv), U8(iv) + DES_BLOCK_SIZE, ivBuf);
    std::string out(data.size(), '\0');
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, ivBuf, data.size(), U8(out),
                U8(data));
    return Base64Encode(out);
}

}  // namespace gs
