// Text metrics from the installed faces: which face sets which characters,
// widths that follow the glyphs, wrapping at a width, line spacing, and text
// that is not UTF-8.
#include "engine/text/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace gs {
namespace {

using ::testing::ElementsAre;

TextStyle Style(float size, float lineSpacing = 1.0f) {
    TextStyle s;
    s.size = size;
    s.lineSpacing = lineSpacing;
    return s;
}

TEST(TextLayoutTest, LatinAndCjkTextIsSetInTheTwoDefaultFaces) {
    TextLayout mixed("Hello 你好", Style(20), 0);
    EXPECT_THAT(mixed.FamiliesUsed(), ElementsAre("DejaVu Sans", "WenQuanYi Micro Hei"));
    // The CJK face sets its ideographs one em wide.
    EXPECT_NEAR(TextLayout("你好你好", Style(20), 0).Size().x, 80.0f, 0.5f);
    EXPECT_NEAR(TextLayout("你好你好", Style(40), 0).Size().x, 160.0f, 1.0f);
    // Latin widths grow with the text and the size.
    float one = TextLayout("abc", Style(20), 0).Size().x;
    EXPECT_GT(one, 20.0f);
    EXPECT_NEAR(TextLayout("abcabc", Style(20), 0).Size().x, 2 * one, 0.5f);
    EXPECT_NEAR(TextLayout("abc", Style(40), 0).Size().x, 2 * one, 0.5f);
}

TEST(TextLayoutTest, WrapsBetweenWordsAtTheWidth) {
    const char* text = "the quick brown fox jumps over the lazy dog";
    TextLayout line(text, Style(20), 0);
    TextLayout wrapped(text, Style(20), 120);
    EXPECT_EQ(line.LineCount(), 1);
    EXPECT_GT(wrapped.LineCount(), 3);
    EXPECT_LE(wrapped.Size().x, 120.0f);
    EXPECT_NEAR(wrapped.Size().y, line.Size().y * static_cast<float>(wrapped.LineCount()), 0.5f);
    // A word longer than the width breaks inside; CJK breaks anywhere.
    EXPECT_LE(TextLayout("abcdefghijklmnopqrstuvwxyz", Style(20), 50).Size().x, 50.0f);
    EXPECT_EQ(TextLayout("你好你好你好", Style(20), 41).LineCount(), 3);
    // Line breaks in the text count without wrapping.
    EXPECT_EQ(TextLayout("a\nb\nc", Style(20), 0).LineCount(), 3);
}

TEST(TextLayoutTest, LineSpacingSpreadsTheLines) {
    float single = TextLayout("a\nb\nc", Style(20), 0).Size().y;
    float twice = TextLayout("a\nb\nc", Style(20, 2.0f), 0).Size().y;
    EXPECT_GT(twice, 1.5f * single);
}

TEST(TextLayoutTest, BytesThatAreNotUtf8AreSetAsReplacements) {
    TextLayout bad(std::string_view("ab\xff\xfe" "cd", 6), Style(20), 0);
    EXPECT_GT(bad.Size().x, TextLayout("abcd", Style(20), 0).Size().x);
    EXPECT_EQ(TextLayout("", Style(20), 0).Size().x, 0.0f);
}

}  // namespace
}  // namespace gs
