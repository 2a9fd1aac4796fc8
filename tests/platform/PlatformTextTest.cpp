/*
 * Pins down the exact text that goes to the platform in JSON bodies and query strings. Serialize
 * must give compact ASCII with members in insertion order, and TextForm must turn a single JSON
 * value into plain text. PercentEncode works on one query value, and WithQuery puts encoded values
 * behind a URL. The cases are pure string comparisons with no shared state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "platform/PlatformText.h"

namespace {

using gs::PlatformText;
using nlohmann::json;
using nlohmann::ordered_json;

TEST(PlatformTextTest, StringsAreEscapedToPrintableAscii) {
    struct Case {
        const char* in;
        const char* out;
    };
    // U+1F600 needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose high ten bits 0x3D give
    // d83d and low ten bits 0x200 give de00. The last input is split into two literals because
    // \xffb would be read as one hex escape.
    const Case cases[] = {
        {"plain ~ / text", "plain ~ / text"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {"\x01\x1f", "\\u0001\\u001f"},
        {"\x7f", "\\u007f"},
        {"h\xc3\xa9", "h\\u00e9"},                       // é
        {"\xe2\x82\xac", "\\u20ac"},                     // € : lower-case hex
        {"\xf0\x9f\x98\x80", "\\ud83d\\ude00"},          // U+1F600 as two surrogate units
        {"a\xff" "b", "a\\ufffdb"},                      // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PlatformText::Serialize(ordered_json{{"s", c.in}}), std::string(R"({"s":")") + c.out + "\"}");
    }
}

TEST(PlatformTextTest, BodiesAreCompactAndKeepMemberOrder) {
    // ordered_json keeps z, a, m as written, where plain json would sort them to a, m, z.
    ordered_json body = {{"z", "1"}, {"a", {{"y", "2"}, {"b", "3"}}}, {"m", "4"}};
    EXPECT_EQ(PlatformText::Serialize(body), R"({"z":"1","a":{"y":"2","b":"3"},"m":"4"})");
}

TEST(PlatformTextTest, TextForm) {
    struct Case {
        json value;
        const char* text;
    };
    const Case cases[] = {
        {"true", "true"},
        {"", ""},
        {42, "42"},
        {-7, "-7"},
        {json(18446744073709551615ull), "18446744073709551615"},
        {true, "True"},
        {false, "False"},
        {nullptr, ""},
        {1.5, "1.5"},
        {json::array({1, "a"}), R"([1,"a"])"},
        {json{{"k", "\xc3\xa9"}}, R"({"k":"\u00e9"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(PlatformText::TextForm(c.value), c.text);
        // The same value is tried in both JSON types, since the result must not depend on which
        // one the caller holds.
        EXPECT_EQ(PlatformText::TextForm(ordered_json(c.value)), c.text);
    }
}

TEST(PlatformTextTest, QueryValuesCannotChangeTheRequest) {
    // Values the platform normally sees pass unchanged.
    for (const char* v : {"1.0", "0A0B0C0D0E0F", "9", "en_US", "JSON", "Android", "a-b_c.d~e", ""})
        EXPECT_EQ(PlatformText::PercentEncode(v), v);
    EXPECT_EQ(PlatformText::PercentEncode("a&b=c#d e"), "a%26b%3Dc%23d%20e");
    EXPECT_EQ(PlatformText::PercentEncode("+/?%"), "%2B%2F%3F%25");
    // Encoding goes byte by byte over the UTF-8 text, so é becomes two escapes, and hex digits are
    // upper case, unlike in the JSON escapes.
    EXPECT_EQ(PlatformText::PercentEncode("h\xc3\xa9\n"), "h%C3%A9%0A");

    // The &, = and # inside a are encoded, so the value can neither start another parameter nor
    // cut the URL off at a fragment. With no parameters not even the question mark is added.
    EXPECT_EQ(PlatformText::WithQuery("http://h/p", {{"a", "x&b=1#"}, {"b", "2"}}), "http://h/p?a=x%26b%3D1%23&b=2");
    EXPECT_EQ(PlatformText::WithQuery("http://h/p", {}), "http://h/p");
}

}  // namespace
