#pragma once
// The cipher of the script packs: DES-CBC with PKCS#7 padding, the cipher
// text carried as standard Base64 with "=" padding. Key and IV are the build
// settings script.key (8 characters, its UTF-8 bytes) and script.iv (16 hex
// digits). The same pair as `openssl enc -des-cbc -K <key hex> -iv <iv hex>
// -base64 -A`.
#include <stdexcept>
#include <string>
#include <string_view>

namespace gs {

class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptCipher {
public:
    // Base64 text to plain bytes. Throws CipherError for text that is not
    // Base64 or does not decipher to correctly padded data.
    static std::string Decrypt(std::string_view base64Text);
    // Plain bytes to Base64 text (what the pack tool writes).
    static std::string Encrypt(std::string_view plain);

    // The same with an explicit key (8 bytes) and IV (8 bytes).
    static std::string Decrypt(std::string_view base64Text, std::string_view key, std::string_view iv);
    static std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);

    // The key and IV bytes from the build settings; throws CipherError when
    // they are malformed.
    static std::string SettingKey();
    static std::string SettingIv();
};

}  // namespace gs
