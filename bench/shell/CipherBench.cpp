// The script cipher (Base64 + DES-CBC with PKCS#7 padding) beside OpenSSL's
// libcrypto doing the same work in-process, on 16 MiB of script text:
//   decipher: ScriptCipher::Decrypt  vs  EVP_DecodeBlock + EVP DES-CBC decrypt
//   encipher: ScriptCipher::Encrypt  vs  EVP DES-CBC encrypt + EVP_EncodeBlock
// (the libcrypto calls `openssl enc -des-cbc -a` is made of, minus its file
// and BIO layers; EVP_DecodeBlock is libcrypto's fastest Base64 decoder).
// Both sides are checked to give the same bytes before anything is timed.
// Also the load of a 1 MiB script from its pack (open, read, decipher)
// beside reading the same text from a plain file and deciphering it with
// libcrypto.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "PairedRatio.h"
#include "engine/core/Application.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/Console.h"
#include "resources/ResourceManager.h"
#include "shell/BuildSettings.h"
#include "shell/ScriptCipher.h"

namespace {

constexpr int kRounds = 21;

const unsigned char* U8(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* U8(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// DES lives in OpenSSL 3's legacy provider.
struct Libcrypto {
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    std::string key = gs::ScriptCipher::SettingKey();
    std::string iv = gs::ScriptCipher::SettingIv();

    Libcrypto() {
        if (!des) {
            std::fprintf(stderr, "libcrypto has no DES-CBC (legacy provider missing)\n");
            std::exit(1);
        }
    }
    ~Libcrypto() {
        EVP_CIPHER_free(des);
        OSSL_PROVIDER_unload(standard);
        OSSL_PROVIDER_unload(legacy);
    }

    std::string Decrypt(const std::string& text) const {
        std::string data(text.size() / 4 * 3, '\0');
        int n = EVP_DecodeBlock(U8(data), U8(text), static_cast<int>(text.size()));
        if (n < 0) std::exit(1);
        // EVP_DecodeBlock counts the padding as zero bytes.
        for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --n;
        std::string plain(static_cast<std::size_t>(n), '\0');
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        int m = 0, last = 0;
        if (!EVP_DecryptInit_ex2(c, des, U8(key), U8(iv), nullptr) ||
            !EVP_DecryptUpdate(c, U8(plain), &m, U8(data), n) || !EVP_DecryptFinal_ex(c, U8(plain) + m, &last))
            std::exit(1);
        EVP_CIPHER_CTX_free(c);
        plain.resize(static_cast<std::size_t>(m + last));
        return plain;
    }

    std::string Encrypt(const std::string& plain) const {
        std::string data(plain.size() + 8, '\0');
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        int m = 0, last = 0;
        if (!EVP_EncryptInit_ex2(c, des, U8(key), U8(iv), nullptr) ||
            !EVP_EncryptUpdate(c, U8(data), &m, U8(plain), static_cast<int>(plain.size())) ||
            !EVP_EncryptFinal_ex(c, U8(data) + m, &last))
            std::exit(1);
        EVP_CIPHER_CTX_free(c);
        const int n = m + last;
        std::string text(static_cast<std::size_t>((n + 2) / 3 * 4 + 1), '\0');
        text.resize(static_cast<std::size_t>(EVP_EncodeBlock(U8(text), U8(data), n)));
        return text;
    }
};

std::string ScriptText(std::size_t size) {
    std::mt19937 rng(7);
    std::string source;
    while (source.size() < size)
        source += "local v" + std::to_string(rng()) + " = " + std::to_string(rng()) + " -- a line of script\n";
    source.resize(size);
    return source;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main() {
    gs::Console::SetSink([](gs::ConsoleChannel, std::string_view) {});
    gs::BuildSettings::Set("target.profile", "android");
    Libcrypto ssl;

    const std::string plain = ScriptText(16u << 20);
    const std::string text = gs::ScriptCipher::Encrypt(plain);
    if (ssl.Encrypt(plain) != text || ssl.Decrypt(text) != plain || gs::ScriptCipher::Decrypt(text) != plain) {
        std::fprintf(stderr, "the two sides disagree\n");
        return 1;
    }
    std::size_t sink = 0;
    auto ourDecrypt = [&] { sink += gs::ScriptCipher::Decrypt(text).size(); };
    auto sslDecrypt = [&] { sink += ssl.Decrypt(text).size(); };
    auto ourEncrypt = [&] { sink += gs::ScriptCipher::Encrypt(plain).size(); };
    auto sslEncrypt = [&] { sink += ssl.Encrypt(plain).size(); };
    auto none = [] {};
    gs::bench::PrintMethodCheck("libcrypto's decipher", gs::bench::PairedRounds(sslDecrypt, sslDecrypt, kRounds, none));
    gs::bench::PrintSpeedRatio("decipher 16 MiB, ScriptCipher / libcrypto",
                               gs::bench::PairedRounds(ourDecrypt, sslDecrypt, kRounds, none).Inverse(), 0.9);
    gs::bench::PrintSpeedRatio("encipher 16 MiB, ScriptCipher / libcrypto",
                               gs::bench::PairedRounds(ourEncrypt, sslEncrypt, kRounds, none).Inverse(), 0.9);

    // A 1 MiB script from its pack.
    const auto dir = std::filesystem::temp_directory_path() / ("gs-bench-cipher-" + std::to_string(::getpid()));
    gs::Application::SetAssetsDir((dir / "assets").string());
    gs::Application::SetPersistentDataDir((dir / "data").string());
    const std::string small = gs::ScriptCipher::Encrypt(ScriptText(1u << 20));
    gs::AssetPack::WriteFile((dir / "assets/resources/encrypts/big.txt").string(),
                             {{gs::PackKind::Text, "big.txt", small}});
    const std::string rawPath = (dir / "raw.txt").string();
    std::ofstream(rawPath, std::ios::binary) << small;
    gs::ResourceManager::GetInstance();
    auto fromPack = [&] { sink += gs::ResourceManager::GetInstance().LuaAssetCustomLoader("big")->size(); };
    auto fromFile = [&] { sink += ssl.Decrypt(ReadFile(rawPath)).size(); };
    gs::bench::PrintTimeRatio("1 MiB script loaded from its pack / read from a file + libcrypto decipher",
                              gs::bench::TimeRatio(fromPack, fromFile), 1.1);
    std::filesystem::remove_all(dir);
    return sink == 0;
}
