/*
 * Plays a click sound through the scripts' sound manager. ApplyFields resolves the button and
 * toggle, Awake attaches listeners to them and looks up the script function and UI root, and Play
 * joins these at each click. The root is asked for once, in Awake, so SetUIRootSource must have
 * run before then or the component stays silent.
 */
#include "scene/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "scene/SoundManagerScript.h"

namespace gs {

namespace {
// Built on first use, so callers do not depend on static initialisation order; it starts empty,
// which Awake tests for.
ButtonSound::UIRootSource& RootSource() {
    static ButtonSound::UIRootSource source;
    return source;
}

// The component T of the object a reference names; the document is refused
// when the object has none.
template <class T>
T* ComponentAt(const nlohmann::json& fields, const char* name, const ObjectResolver& refs) {
    auto it = fields.find(name);
    // An absent field or a reference that resolves to nothing gives null; only an object without
    // the component throws.
    if (it == fields.end()) return nullptr;
    GameObject* go = refs.Resolve(*it);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) throw SceneDocumentError(std::string("field '") + name + "' names '" + go->GetName() + "', which has no " +
                                     std::string(T::kTypeName));
    return c;
}
}  // namespace

void ButtonSound::SetUIRootSource(UIRootSource source) { RootSource() = std::move(source); }

void ButtonSound::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadEnumField(f, "m_SoundType", m_SoundType, 0);
    // Without the contains test, an absent field would overwrite the current handle with null.
    if (f.contains("button")) button = ComponentAt<Button>(f, "button", refs);
    if (f.contains("toggle")) toggle = ComponentAt<Toggle>(f, "toggle", refs);
}

void ButtonSound::Awake() {
    // The listeners outlive this component when the button stays.
    Handle<ButtonSound> self(this);
    auto play = [self] {
        if (ButtonSound* s = self.Get()) s->Play();
    };
    if (Button* b = button.Get()) b->onClick.AddListener(play);
    if (Toggle* t = toggle.Get())
        t->onValueChanged.AddListener([play](bool on) {
            // The event also reports switching off, which is dropped here.
            if (on) play();
        });
    mLuaSoundManager = SoundManagerScript::Table();
    mPlaySound = SoundManagerScript::Function(mLuaSoundManager, "PlaySound");
    if (RootSource()) uiSystem = RootSource()();
}

void ButtonSound::Play() {
    GameObject* root = uiSystem.Get();
    if (!root) return;
    SoundManagerScript::Call(mPlaySound, mLuaSoundManager, root);
}

}  // namespace gs
