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

// The same tool without -A wraps its Base64 at 64 columns; whitespace
// anywhere, even inside a group of four, is skipped.
TEST(ScriptCipherTest, DecryptsWrappedAndSpacedText) {
    const std::string plain =
        "local t = {} for i = 1, 10 do t[i] = i * i end return table.concat(t, \",\") -- squares\n";
    const std::string wrapped =
        "bLlZZUQgCXLZDkIf8iTl3dnY8HUKUgLqGssw8JNrNBoFuEXNgY+vE+Hk7m3Ft/ZH\n"
        "gqvVM6ZzKXLmkGCaAAY15siVNsikuIgyOKn3NfWW8vgsHamYwh57YQ==\n";
    EXPECT_EQ(ScriptCipher::Decrypt(wrapped), plain);
    std::string oneLine, spaced;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i] == '\n') continue;
        oneLine += wrapped[i];
        spaced += wrapped[i];
        if (i % 7 == 3) spaced += i % 2 ? " " : "\r\n\t";
    }
    EXPECT_EQ(ScriptCipher::Decrypt(spaced), plain);
    EXPECT_EQ(ScriptCipher::Encrypt(plain), oneLine);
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
        "69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+U",  // the padding left out
        "69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+U=AAAA",  // text after the padding
        "69LpbpQV5nQV8Z3J=+N1nKDzOcPjJ/uSUj/yG8PS2+U=",  // padding inside
        "69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+V=",  // leftover bits set
        "69LpbpQV5nQV8Z3Je+N1nKDzOcPjJ/uSUj/yG8PS2+U===",  // too much padding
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
