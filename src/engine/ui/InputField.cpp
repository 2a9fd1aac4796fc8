/*
 * Every change of text ends in one of two setters, which cut it to the limit, store it and push it
 * to the bound Text. SetText also raises onValueChanged, but only when the cut text differs from
 * the stored one; the silent setter serves loading. Typed input goes through SetText one character
 * at a time, so a listener can alter or destroy the field between characters.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Utf16.h"
#include "engine/ui/Text.h"

namespace gs {

// The limit is read before the text, so a document's text is cut by that same document's limit.
void InputField::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    int limit = mCharacterLimit;
    if (ReadField(f, "characterLimit", limit)) {
        if (limit < 0) throw SceneDocumentError("field 'characterLimit' must be 0 or more");
        mCharacterLimit = limit;
    }
    ReadField(f, "readOnly", readOnly);
    if (auto t = f.find("textComponent"); t != f.end()) {
        // A reference that resolves to null clears the binding; only an object lacking a Text is
        // an error.
        GameObject* go = refs.Resolve(*t);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        if (go && !text) throw SceneDocumentError("field 'textComponent' names an object without a Text");
        SetTextComponent(text);
    }
    std::string text;
    if (ReadField(f, "text", text)) SetTextWithoutNotify(std::move(text));
}

std::string InputField::Limited(std::string text) const {
    if (mCharacterLimit <= 0) return text;
    std::u16string units = Utf16::FromUtf8(text);
    if (units.size() <= static_cast<std::size_t>(mCharacterLimit)) return text;
    units.resize(static_cast<std::size_t>(mCharacterLimit));
    return Utf16::ToUtf8(units);
}

void InputField::SetText(std::string text) {
    text = Limited(std::move(text));
    if (text == mText) return;
    mText = std::move(text);
    Show();
    // A listener may set the text again, or destroy the field.
    auto keep = shared_from_this();
    // Listeners get a copy, which stays as it was if one of them sets mText again during the call.
    std::string now = mText;
    onValueChanged.Invoke(now);
}

void InputField::SetTextWithoutNotify(std::string text) {
    mText = Limited(std::move(text));
    Show();
}

void InputField::AppendText(const std::string& typed) {
    if (readOnly) return;
    std::u16string units = Utf16::FromUtf8(typed);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A surrogate pair is one character to type.
        std::size_t n = (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size()) ? 2 : 1;
        // The length is measured afresh on each pass, since a listener may have changed the text.
        // With a limit of 5 and 4 units stored, a pair would make 6, so typing stops there instead
        // of cutting the pair.
        if (mCharacterLimit > 0 &&
            Utf16::Length(mText) + n > static_cast<std::size_t>(mCharacterLimit))
            return;
        Handle<InputField> self = this;
        SetText(mText + Utf16::ToUtf8(units.substr(i, n)));
        if (!self.Get()) return;  // a listener destroyed the field
        // Skips the second unit of a pair; the loop's own step covers the first.
        i += n - 1;
    }
}

void InputField::EndEdit() {
    auto keep = shared_from_this();
    std::string now = mText;
    onEndEdit.Invoke(now);
}

Text* InputField::textComponent() const { return mTextComponent.Get(); }

void InputField::SetTextComponent(Text* text) {
    mTextComponent = text;
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent()) t->text = mText;
}

}  // namespace gs
