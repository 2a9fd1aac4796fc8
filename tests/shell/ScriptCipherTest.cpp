#include "shell/ScriptCipher.h"

#include <gtest/gtest.h>

#include "shell/BuildSettings.h"

namespace {

using gs::CipherError;
using gs::ScriptCipher;

// Made with the default key and IV by:
//   printf 'return "hello from openssl"\n' | openssl enc -provider legacy
//     -provider default -des-cbc -K 54623972352b486e -iv 1234567890abcdef
//     -base64 -A
constexpr const char* kOpensslText = "69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+U=";

TEST(ScriptCipherTest, DecryptsWhatOpensslEnciphered) {
    EXPECT_EQ(ScriptCipher::Decrypt(kOpensslText), "return \"hello from openssl\"\n");
    EXPECT_EQ(ScriptCipher::Encrypt("return \"hello from openssl\"\n"), kOpensslText);
}

TEST(ScriptCipherTest, RoundTripsEveryPaddingLength) {
    for (std::size_t n = 0; n <= 17; ++n) {
        std::string plain(n, 'a');
        plain += "\xe4\xbd\xa0";  // UTF-8 kept byte for byte
        EXPECT_EQ(ScriptCipher::Decrypt(ScriptCipher::Encrypt(plain)), plain) << n;
    }
}

TEST(ScriptCipherTest, BadInputRaises) {
    const char* bad[] = {
        "not base64 !!",                               // not Base64
        "",                                            // no blocks
        "AAAA",                                        // 3 bytes: not whole blocks
        "AAAAAAAAAAA=",                                // 8 zero bytes: bad padding
    };
    for (const char* text : bad) EXPECT_THROW(ScriptCipher::Decrypt(text), CipherError) << text;
    // The right text under another key does not decipher to good padding (or
    // gives other bytes); either way it is never the script.
    try {
        EXPECT_NE(ScriptCipher::Decrypt(kOpensslText, "otherkey", std::string(8, '\0')),
                  "return \"hello from openssl\"\n");
    } catch (const CipherError&) {
    }
}

TEST(ScriptCipherTest, KeyAndIvComeFromSettings) {
    gs::BuildSettings::Set("script.iv", "0000000000000000");
    EXPECT_NE(ScriptCipher::Encrypt("x"), ScriptCipher::Encrypt("x", "Tb9r5+Hn", "\x12\x34\x56\x78\x90\xab\xcd\xef"));
    gs::BuildSettings::Set("script.iv", "xyz");
    EXPECT_THROW(ScriptCipher::Encrypt("x"), CipherError);
    gs::BuildSettings::ResetForTests();
}

}  // namespace
