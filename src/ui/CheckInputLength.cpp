/*
 * Trims an input field's text to a weighted length. Check takes the field's text through
 * GetSplitName, which picks a weight function by rule number, and writes the result back. The
 * static SplitStringBy functions end in the same Cut loop, but with a limit from the caller
 * instead of m_CharLimit.
 */
#include "ui/CheckInputLength.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Utf16.h"
#include "engine/ui/InputField.h"
#include "ui/DefaultTextEncoding.h"

namespace gs {

namespace {
int AsciiWeight(char16_t u) { return u > 127 || u == u'?' ? 2 : 1; }
int GbWeight(char16_t u) { return DefaultTextEncoding::ByteCount(u) != 1 ? 2 : 1; }
int UnicodeWeight(char16_t u) { return u > 255 ? 2 : 1; }
int Utf8Weight(char16_t u) { return u > 127 ? 2 : 1; }
}  // namespace

void CheckInputLength::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    if (auto i = f.find("m_Input"); i != f.end()) {
        // A reference that resolves to nothing clears m_Input, after which Check and OnValueChange
        // do nothing; a found object that lacks the component is an error.
        GameObject* go = refs.Resolve(*i);
        auto* field = go ? go->GetComponent<InputField>() : nullptr;
        if (go && !field) throw SceneDocumentError("field 'm_Input' names an object without an input field");
        m_Input = field;
    }
    ReadField(f, "m_CharLimit", m_CharLimit);
    int type = static_cast<int>(m_SplitType);
    if (ReadField(f, "m_SplitType", type)) {
        // 0 is let through although SplitType has no name for it: GetSplitName then takes its
        // default branch, and Check empties the field.
        if (type < 0 || type > 4) throw SceneDocumentError("field 'm_SplitType' must be 0 to 4");
        m_SplitType = static_cast<SplitType>(type);
    }
}

void CheckInputLength::Check() {
    InputField* input = m_Input.Get();
    if (!input) return;
    input->SetText(GetSplitName(static_cast<int>(m_SplitType), input->text()));
}

void CheckInputLength::OnValueChange(lua::LuaRef luaModule, ValueChangeCallBack callback) {
    InputField* input = m_Input.Get();
    if (!input) return;
    // The listener owns the table reference and the callback and does not capture this component,
    // so it does not depend on the component's lifetime.
    input->onValueChanged.AddListener([module = std::move(luaModule), callback = std::move(callback)](std::string text) {
        if (callback) callback(module, text);
    });
}

std::string CheckInputLength::GetSplitName(int checkType, const std::string& textValue) const {
    std::u16string units = Utf16::FromUtf8(textValue);
    // No rule fits more than the limit and one.
    const long long keep = std::max(static_cast<long long>(m_CharLimit) + 1, 0LL);
    // The limit is widened before the 1 is added, so the largest int does not overflow, and a
    // negative limit keeps 0 units instead of becoming a huge size. With a limit of 10, 11 units
    // stay: as a unit weighs at least 1, the eleventh is sure to pass the limit.
    units.resize(std::min(units.size(), static_cast<std::size_t>(keep)));
    switch (checkType) {
        case 1: return Cut(units, m_CharLimit, &AsciiWeight);
        case 2: return Cut(units, m_CharLimit, &GbWeight);
        case 3: return Cut(units, m_CharLimit, &UnicodeWeight);
        case 4: return Cut(units, m_CharLimit, &Utf8Weight);
        default: return std::string();
    }
}

std::string CheckInputLength::Cut(const std::u16string& units, int length, int (*weight)(char16_t)) {
    long long sum = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        sum += weight(units[i]);
        // The unit that passes the limit is left out with all that follows. With a limit of 5 and
        // weights 1, 2, 2, 1 the sums are 1, 3, 5, 6, so three units remain. A limit of 0 or less
        // gives an empty text.
        if (sum > length) return Utf16::ToUtf8(std::u16string_view(units).substr(0, i));
    }
    return Utf16::ToUtf8(units);
}

std::string CheckInputLength::Cut(const std::string& value, int length, int (*weight)(char16_t)) {
    return Cut(Utf16::FromUtf8(value), length, weight);
}

std::string CheckInputLength::SplitStringByASCII(const std::string& value, int length) {
    return Cut(value, length, &AsciiWeight);
}
std::string CheckInputLength::SplitStringByGB(const std::string& value, int length) {
    return Cut(value, length, &GbWeight);
}
std::string CheckInputLength::SplitStringByUnicode(const std::string& value, int length) {
    return Cut(value, length, &UnicodeWeight);
}
std::string CheckInputLength::SplitStringByUTF8(const std::string& value, int length) {
    return Cut(value, length, &Utf8Weight);
}

}  // namespace gs
