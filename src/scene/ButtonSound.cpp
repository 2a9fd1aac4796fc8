#include "scene/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "scene/SoundManagerScript.h"

namespace gs {

namespace {
ButtonSound::UIRootSource& RootSource() {
    static ButtonSound::UIRootSource source;
    return source;
}

template <class T>
T* Alive(const std::weak_ptr<Object>& w) {
    auto p = w.lock();
    return p && !p->IsDestroyed() ? static_cast<T*>(p.get()) : nullptr;
}

std::weak_ptr<Object> WeakOf(Object* o) { return o ? o->weak_from_this() : std::weak_ptr<Object>(); }

// The component T of the object a reference names; the document is refused
// when the object has none.
template <class T>
T* ComponentAt(const nlohmann::json& fields, const char* name, const char* type, const ObjectResolver& refs) {
    auto it = fields.find(name);
    if (it == fields.end()) return nullptr;
    GameObject* go = refs.Resolve(*it);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) throw SceneDocumentError(std::string("field '") + name + "' names '" + go->GetName() + "', which has no " + type);
    return c;
}
}  // namespace

void ButtonSound::SetUIRootSource(UIRootSource source) { RootSource() = std::move(source); }

void ButtonSound::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadEnumField(f, "m_SoundType", m_SoundType, 0);
    if (f.contains("button")) SetButton(ComponentAt<Button>(f, "button", "Button", refs));
    if (f.contains("toggle")) SetToggle(ComponentAt<Toggle>(f, "toggle", "Toggle", refs));
}

Button* ButtonSound::button() const { return Alive<Button>(mButton); }
void ButtonSound::SetButton(Button* b) { mButton = WeakOf(b); }
Toggle* ButtonSound::toggle() const { return Alive<Toggle>(mToggle); }
void ButtonSound::SetToggle(Toggle* t) { mToggle = WeakOf(t); }
GameObject* ButtonSound::uiSystem() const { return Alive<GameObject>(mUISystem); }

void ButtonSound::Awake() {
    // The listeners outlive this component when the button stays.
    std::weak_ptr<Object> self = weak_from_this();
    auto play = [self] {
        if (auto* s = Alive<ButtonSound>(self)) s->Play();
    };
    if (Button* b = button()) b->onClick.AddListener(play);
    if (Toggle* t = toggle())
        t->onValueChanged.AddListener([play](bool on) {
            if (on) play();
        });
    mLuaSoundManager = SoundManagerScript::Table();
    mPlaySound = SoundManagerScript::Function(mLuaSoundManager, "PlaySound");
    if (RootSource()) mUISystem = WeakOf(RootSource()());
}

void ButtonSound::Play() {
    GameObject* root = uiSystem();
    if (!root) return;
    SoundManagerScript::Call(mPlaySound, mLuaSoundManager, root);
}

}  // namespace gs
