#pragma once
// Cuts a text input field's text to a limit counted in display widths:
// narrow characters weigh 1 and wide ones (Chinese characters, say) 2, by
// one of four rules, each weighing one UTF-16 code unit at a time:
//   ASCII    2 when the unit's ASCII form is "?": above 127, and "?" itself;
//   GB       2 when the platform's default encoding (text.encoding) takes
//            other than one byte for it (with UTF-8, the same as UTF8);
//   Unicode  2 above 255;
//   UTF8     2 above 127.
// A cut may fall between the two units of one character; the half left at
// the end becomes U+FFFD in the field's UTF-8 text. Scripts call Check,
// usually from the text-changed callback they add with OnValueChange.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "scripting/lua/LuaRef.h"
#include "engine/core/Handle.h"

namespace gs {

class InputField;

enum class SplitType : int { ASCII = 1, GB = 2, Unicode = 3, UTF8 = 4 };

class CheckInputLength : public Component {
public:
    // (luaModule, value).
    using ValueChangeCallBack = std::function<void(const lua::LuaRef&, const std::string&)>;

    static constexpr std::string_view kTypeName = "CheckInputLength";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: m_Input (an object with an input field), m_CharLimit,
    // m_SplitType (0 to 4).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    Handle<InputField> m_Input;
    int m_CharLimit = 10;
    SplitType m_SplitType = SplitType::ASCII;

    // The field's text cut by m_SplitType to m_CharLimit (another rule than
    // 1 to 4 empties it). Nothing without a field.
    void Check();
    // Adds a listener to the field's text-changed notification that calls
    // callback(luaModule, newText); each call adds one more. Nothing without
    // a field.
    void OnValueChange(lua::LuaRef luaModule, ValueChangeCallBack callback);

    // The text's first m_CharLimit + 1 units, cut by the rule `checkType`.
    std::string GetSplitName(int checkType, const std::string& textValue) const;
    // The longest prefix of `value` whose units weigh at most `length`.
    static std::string SplitStringByASCII(const std::string& value, int length);
    static std::string SplitStringByGB(const std::string& value, int length);
    static std::string SplitStringByUnicode(const std::string& value, int length);
    static std::string SplitStringByUTF8(const std::string& value, int length);

private:
    static std::string Cut(const std::u16string& units, int length, int (*weight)(char16_t));
    static std::string Cut(const std::string& value, int length, int (*weight)(char16_t));
};

}  // namespace gs
