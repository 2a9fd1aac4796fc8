// The input limiter's four rules and the empty one, the default encoding
// deciding the GB rule (UTF-8 by default, GB18030 through iconv), and Check
// cutting the field's text, which the field then announces.
#include "ui/CheckInputLength.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectResolver.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/InputField.h"
#include "shell/BuildSettings.h"
#include "ui/DefaultTextEncoding.h"

namespace gs::test {
namespace {

const std::string kZh5 = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94";  // five Chinese characters
const std::string kZh4 = kZh5.substr(0, 12);
const std::string kZh6 = kZh5 + "\xE5\x85\xAD";
const std::string kEmoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
const std::string kReplacement = "\xEF\xBF\xBD";

class CheckInputLengthTest : public EngineTest {
protected:
    void TearDown() override {
        BuildSettings::ResetForTests();
        EngineTest::TearDown();
    }
    static std::string Cut(int rule, int limit, const std::string& text) {
        CheckInputLength c;
        c.m_CharLimit = limit;
        return c.GetSplitName(rule, text);
    }
};

TEST_F(CheckInputLengthTest, TheRulesWeighEachUnit) {
    const struct {
        int rule;
        int limit;
        std::string in;
        std::string out;
    } cases[] = {
        {4, 10, "abcdefghijk", "abcdefghij"},
        {4, 10, kZh5, kZh5},
        {4, 10, kZh6, kZh5},
        {4, 10, "ab" + kZh5, "ab" + kZh4},
        {4, 10, "", ""},
        {4, 2, kEmoji, kReplacement},  // cut between the two halves
        {1, 4, "a?b", "a?b"},          // the question mark weighs 2
        {1, 3, "a?b", "a?"},
        {1, 3, "\xC3\xA9", "\xC3\xA9"},
        {1, 10, "", ""},
        {3, 1, "\xC3\xA9", "\xC3\xA9"},  // U+00E9 weighs 1
        {3, 1, "\xE4\xB8\xAD", ""},      // U+4E2D weighs 2
        {3, 10, "", ""},
        {2, 3, "a" + kZh5, "a\xE4\xB8\x80"},  // UTF-8 by default: as the UTF8 rule
        {2, 10, "", ""},
        {0, 10, "abc", ""},  // no rule: nothing left
        {5, 10, "abc", ""},
        {4, -1, "abc", ""},  // a negative limit leaves nothing
        {4, 2147483647, "abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cut(c.rule, c.limit, c.in), c.out) << c.rule << " " << c.limit << " " << c.in;
    EXPECT_EQ(CheckInputLength::SplitStringByUTF8("ab" + kZh5, 10), "ab" + kZh4);
}

TEST_F(CheckInputLengthTest, TheGbRuleFollowsTheDefaultEncoding) {
    EXPECT_EQ(DefaultTextEncoding::Name(), "UTF-8");
    EXPECT_EQ(Cut(2, 2, kEmoji), kReplacement);
    BuildSettings::Set("text.encoding", "GB18030");
    EXPECT_EQ(DefaultTextEncoding::Name(), "GB18030");
    EXPECT_EQ(DefaultTextEncoding::ByteCount(u'\u4E2D'), 2);
    EXPECT_EQ(DefaultTextEncoding::ByteCount(u'a'), 1);
    EXPECT_EQ(Cut(2, 3, "a" + kZh5), "a\xE4\xB8\x80");
    EXPECT_EQ(Cut(2, 2, kEmoji), kEmoji);  // a half alone has no GB18030 form: its "?" weighs 1
    BuildSettings::Set("text.encoding", "NO-SUCH-ENCODING");
    ConsoleCapture console;
    EXPECT_EQ(Cut(2, 2, kEmoji), kReplacement);  // counted as UTF-8
    EXPECT_EQ(console.errors.size(), 1u);
}

TEST_F(CheckInputLengthTest, CheckCutsTheFieldsText) {
    GameObject* go = W().CreateGameObject("Name", nullptr, true);
    auto* field = go->AddComponent<InputField>();
    auto* limit = go->AddComponent<CheckInputLength>();
    limit->m_Input = field;
    limit->m_SplitType = SplitType::UTF8;
    std::vector<std::string> heard;
    field->onValueChanged.AddListener([&](std::string s) { heard.push_back(std::move(s)); });
    limit->Check();  // nothing to cut
    field->SetText("ab" + kZh5);
    limit->Check();
    EXPECT_EQ(field->text(), "ab" + kZh4);
    EXPECT_EQ(heard, (std::vector<std::string>{"ab" + kZh5, "ab" + kZh4}));
    limit->m_SplitType = static_cast<SplitType>(0);
    limit->Check();
    EXPECT_EQ(field->text(), "");

    CheckInputLength alone;  // no field: nothing happens
    alone.Check();
    alone.OnValueChange({}, [](const lua::LuaRef&, const std::string&) { FAIL(); });

    for (const char* bad : {R"({"m_SplitType": 7})", R"({"m_Input": {"ref": ""}})"}) {
        CheckInputLength c;
        GameObject* plain = W().CreateGameObject("Plain");
        EXPECT_THROW(c.ApplyFields(nlohmann::json::parse(bad), ObjectResolver({plain}, true)), SceneDocumentError) << bad;
    }
}

}  // namespace
}  // namespace gs::test
