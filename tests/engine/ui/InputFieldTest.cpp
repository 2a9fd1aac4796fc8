// Input fields: the length limit in UTF-16 units, the change notification
// on every change (a script's too, and not for the same text), typing up
// to the limit, and the text shown in the field's text component.
#include <gtest/gtest.h>

#include "engine/core/Utf16.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace gs::test {
namespace {

class InputFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        field = W().CreateGameObject("Field", nullptr, true)->AddComponent<InputField>();
        field->onValueChanged.AddListener([this](std::string s) { heard.push_back(std::move(s)); });
    }
    InputField* field = nullptr;
    std::vector<std::string> heard;
};

TEST_F(InputFieldTest, EveryChangeIsHeardOnce) {
    field->SetText("abc");
    field->SetText("abc");
    field->SetText("");
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(heard, (std::vector<std::string>{"abc", ""}));
    EXPECT_EQ(field->text(), "quiet");
    // A listener that sets the text again is heard with the new text.
    field->onValueChanged.AddListener([this](std::string s) {
        if (s.size() > 3) field->SetText(s.substr(0, 3));
    });
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(heard.back(), "abc");
}

TEST_F(InputFieldTest, TheLimitCountsUtf16Units) {
    const struct {
        int limit;
        const char* in;
        const char* kept;
    } cases[] = {
        {3, "abcdef", "abc"},
        {2, "中文字", "中文"},
        {0, "no limit at all", "no limit at all"},
        {1, "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"},  // half an emoji: a replacement character
        {2, "\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        field->SetCharacterLimit(c.limit);
        field->SetText(c.in);
        EXPECT_EQ(field->text(), c.kept) << c.in;
    }
}

TEST_F(InputFieldTest, TypingStopsAtTheLimit) {
    auto* label = W().CreateGameObject("Label", nullptr, true)->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(3);
    field->AppendText("ab\xF0\x9F\x98\x80");  // the emoji takes two units: no room
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(label->text, "ab");
    field->readOnly = true;
    field->AppendText("c");
    EXPECT_EQ(field->text(), "ab");
}

TEST(Utf16, ConvertsBothWaysAndReplacesWhatIsMalformed) {
    const struct {
        const char* utf8;
        std::u16string units;
        const char* back;
    } cases[] = {
        {"a\xC3\xA9\xE4\xB8\xAD", u"a\u00E9\u4E2D", "a\xC3\xA9\xE4\xB8\xAD"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"\xFF", u"\xFFFD", "\xEF\xBF\xBD"},                 // not UTF-8
        {"\xC3", u"\xFFFD", "\xEF\xBF\xBD"},                 // cut short
        {"\xC0\xAF", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(c.utf8)), c.back) << c.utf8;
    }
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");  // a lone low half
}

}  // namespace
}  // namespace gs::test
