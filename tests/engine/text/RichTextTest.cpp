// Rich-text markup: which tags style the text and which stay text, and the
// layout measuring the styled text.
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"

namespace gs {
namespace {

TEST(RichTextTest, PairedKnownTagsStyleTheirTextAndTheRestStaysText) {
    // A span counts one matched pair, not one tag. When an opening tag is refused, for a zero
    // size, a five-digit colour or an unknown name, its closing tag stays in the text as well.
    struct Case {
        const char* markup;
        const char* plain;
        std::size_t spans;
    } cases[] = {
        {"plain", "plain", 0},
        {"a <b>bold</b> word", "a bold word", 1},
        {"<color=#ff000080>half red</color>", "half red", 1},
        {"<color=red><size=30>big</size></color>!", "big!", 2},
        {"<b><i>both</i></b>", "both", 2},
        {"a < b > c", "a < b > c", 0},
        {"<b>never closed", "<b>never closed", 0},
        {"closed </b> alone", "closed </b> alone", 0},
        {"<b>crossed <i>tags</b></i>", "<b>crossed tags</b>", 1},  // the crossing </b> is text
        {"<size=0>x</size><size=abc>y</size>", "<size=0>x</size><size=abc>y</size>", 0},
        {"<color=#12345>x</color><color=nocolour>y</color>", "<color=#12345>x</color><color=nocolour>y</color>", 0},
        {"<quad=1>x</quad>", "<quad=1>x</quad>", 0},
        {"<b>x</b=1>", "<b>x</b=1>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        RichText r = RichText::Parse(c.markup);
        EXPECT_EQ(r.plain(), c.plain);
        EXPECT_EQ(r.spans().size(), c.spans);
    }
}

TEST(RichTextTest, SpansCoverTheirPartOfThePlainText) {
    RichText r = RichText::Parse("a<color=#00ff0080>bc<size=20.5>d</size></color>e");
    ASSERT_EQ(r.plain(), "abcde");
    ASSERT_EQ(r.spans().size(), 2u);
    // Spans come in the order their tags open, the outer one first. Positions count characters of
    // the plain text and the end is exclusive: 1 to 4 covers "bcd".
    const auto& color = r.spans()[0];
    EXPECT_EQ(color.begin, 1u);
    EXPECT_EQ(color.end, 4u);
    // The last hex pair is the alpha: 0x80 is 128, divided by 255.
    EXPECT_EQ(*color.color, glm::vec4(0, 1, 0, 128 / 255.0f));
    // A span holds only what its own tag sets, so the nested size does not show up here.
    EXPECT_FALSE(color.size);
    EXPECT_EQ(r.spans()[1].begin, 3u);
    EXPECT_EQ(r.spans()[1].end, 4u);
    EXPECT_FLOAT_EQ(*r.spans()[1].size, 20.5f);
    // A named colour is opaque. The temporary result lives until the end of the full expression,
    // so its span can still be read here.
    EXPECT_EQ(*RichText::Parse("<color=yellow>y</color>").spans()[0].color, glm::vec4(1, 1, 0, 1));
}

TEST(RichTextTest, TheLayoutMeasuresTheStyledText) {
    TextStyle plain;
    plain.size = 20;
    TextStyle rich = plain;
    rich.richText = true;
    // Tags around the whole text must measure the same as a bold style without markup, so the tags
    // themselves add no width.
    EXPECT_FLOAT_EQ(TextLayout("<b>HH</b>", rich, 0).Size().x, TextLayout("HH", [&] {
                        TextStyle bold = plain;
                        bold.bold = true;
                        return bold;
                    }(), 0).Size().x);
    // With rich text off, the tags are set as ordinary characters and widen the line.
    EXPECT_GT(TextLayout("<b>HH</b>", plain, 0).Size().x, TextLayout("<b>HH</b>", rich, 0).Size().x);
    // A bigger size makes the line taller.
    EXPECT_GT(TextLayout("H<size=40>H</size>", rich, 0).Size().y, TextLayout("HH", rich, 0).Size().y * 1.5f);
}

}  // namespace
}  // namespace gs
