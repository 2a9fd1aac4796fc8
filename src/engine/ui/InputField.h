#pragma once
// A text input field: the text the player types (UTF-8), an optional limit
// on its length, and a notification raised with the new text every time it
// changes, whether the player typed or a script set it. The field shows its
// text in its text component, if it has one.
//
// The limit counts UTF-16 code units, as the toolkit's strings do; a text
// set beyond it is cut (a character of two units can be cut in half, which
// leaves U+FFFD), and typing stops at it. 0 means no limit.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIEvent.h"

namespace gs {

class Text;

class InputField : public Component {
public:
    using OnChangeEvent = UIEvent<std::string>;

    static constexpr std::string_view kTypeName = "InputField";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: text, characterLimit (0 or more), readOnly, textComponent (an
    // object with a Text).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    const std::string& text() const { return mText; }
    // Sets the text (cut to the limit); raises onValueChanged when it differs.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return mCharacterLimit; }
    // A negative limit counts as 0 (none); the text stays as it is.
    void SetCharacterLimit(int limit) { mCharacterLimit = limit < 0 ? 0 : limit; }
    bool readOnly = false;

    // The player types `typed` at the end: one notification per character
    // taken, none once the limit is reached or when read only.
    void AppendText(const std::string& typed);
    // The player ends editing: onEndEdit with the text.
    void EndEdit();

    OnChangeEvent onValueChanged;
    OnChangeEvent onEndEdit;

    Text* textComponent() const;
    void SetTextComponent(Text* text);

private:
    // The text cut to the limit.
    std::string Limited(std::string text) const;
    void Show();

    std::string mText;
    int mCharacterLimit = 0;
    Handle<Text> mTextComponent;
};

}  // namespace gs
