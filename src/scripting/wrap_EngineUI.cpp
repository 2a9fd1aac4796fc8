// The engine's UI event model as scripts see it: event kinds, pointer data,
// event triggers, buttons, graphics, the event system, and the listener
// lists of UI events (no argument, one float, one boolean).
//
// A script reaches a component's UI event (button.onClick) through a small
// handle that holds the component weakly: the engine may destroy the button
// while the script still holds the handle, and then using it is a Lua error
// rather than a dangling pointer. Events made by scripts (UIEvent()) are
// owned by their handle.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIRaycaster.h"
#include "scripting/lua/Binding.h"
#include "scripting/Wraps.h"

namespace gs {

namespace {

template <class... A>
class UIEventRef {
public:
    UIEventRef() : mOwn(std::make_shared<UIEvent<A...>>()), mEvent(mOwn.get()) {}
    UIEventRef(Object& owner, UIEvent<A...>& event) : mOwner(owner.weak_from_this()), mEvent(&event) {}

    void AddListener(lua::Callback<void(A...)> fn) {
        if (!fn) return;
        auto keep = Keep();
        std::uint64_t key = fn.Identity();
        mEvent->AddListener(std::move(fn), key);
    }
    void RemoveListener(lua::Callback<void(A...)> fn) {
        auto keep = Keep();
        mEvent->RemoveListener(fn.Identity());
    }
    void RemoveAllListeners() {
        auto keep = Keep();
        mEvent->RemoveAllListeners();
    }
    int GetListenerCount() {
        auto keep = Keep();
        return mEvent->GetListenerCount();
    }
    void Invoke(A... args) {
        auto keep = Keep();  // a listener may destroy the owner
        mEvent->Invoke(args...);
    }

private:
    // What keeps the event alive during a call; throws once its owner is gone.
    std::shared_ptr<void> Keep() const {
        if (mOwn) return mOwn;
        auto owner = mOwner.lock();
        if (!owner || owner->IsDestroyed()) throw std::runtime_error("the event's owner has been destroyed");
        return owner;
    }

    std::shared_ptr<UIEvent<A...>> mOwn;
    std::weak_ptr<Object> mOwner;
    UIEvent<A...>* mEvent;
};

template <class... A>
void BindUIEvent(lua_State* L, const char* name) {
    using R = UIEventRef<A...>;
    lua::ClassBuilder<R>(L, name)
        .template Constructor<void()>()
        .Method("AddListener", &R::AddListener)
        .Method("RemoveListener", &R::RemoveListener)
        .Method("RemoveAllListeners", &R::RemoveAllListeners)
        .Method("GetListenerCount", &R::GetListenerCount)
        .Method("Invoke", &R::Invoke);
}

using Kind = EventTriggerType;
using Button_ = PointerEventData::InputButton;

}  // namespace

void RegisterEngineUI(lua_State* L) {
    using lua::ClassBuilder;
    using lua::EnumBuilder;

    EnumBuilder<Kind>(L, "EventTriggerType")
        .Value("PointerEnter", Kind::PointerEnter)
        .Value("PointerExit", Kind::PointerExit)
        .Value("PointerDown", Kind::PointerDown)
        .Value("PointerUp", Kind::PointerUp)
        .Value("PointerClick", Kind::PointerClick)
        .Value("Drag", Kind::Drag)
        .Value("Drop", Kind::Drop)
        .Value("Scroll", Kind::Scroll)
        .Value("UpdateSelected", Kind::UpdateSelected)
        .Value("Select", Kind::Select)
        .Value("Deselect", Kind::Deselect)
        .Value("Move", Kind::Move)
        .Value("InitializePotentialDrag", Kind::InitializePotentialDrag)
        .Value("BeginDrag", Kind::BeginDrag)
        .Value("EndDrag", Kind::EndDrag)
        .Value("Submit", Kind::Submit)
        .Value("Cancel", Kind::Cancel);

    BindUIEvent<>(L, "UIEvent");
    BindUIEvent<float>(L, "UIEventFloat");
    BindUIEvent<bool>(L, "UIEventBool");

    // Scripts get copies of the pointer state: read-only.
    ClassBuilder<PointerEventData>(L, "PointerEventData")
        .Property("position", [](const PointerEventData& d) { return d.position; })
        .Property("delta", [](const PointerEventData& d) { return d.delta; })
        .Property("pressPosition", [](const PointerEventData& d) { return d.pressPosition; })
        .Property("button", [](const PointerEventData& d) { return d.button; })
        .Property("pointerId", [](const PointerEventData& d) { return d.pointerId; })
        .Property("clickCount", [](const PointerEventData& d) { return d.clickCount; })
        .Property("clickTime", [](const PointerEventData& d) { return d.clickTime; })
        .Property("eligibleForClick", [](const PointerEventData& d) { return d.eligibleForClick; })
        .Property("dragging", [](const PointerEventData& d) { return d.dragging; })
        .Property("pointerPress", &PointerEventData::pointerPress)
        .Property("rawPointerPress", &PointerEventData::rawPointerPress)
        .Property("lastPress", &PointerEventData::lastPress)
        .Property("pointerDrag", &PointerEventData::pointerDrag)
        .Property("pointerEnter", &PointerEventData::pointerEnter);
    EnumBuilder<Button_>(L, "PointerEventData.InputButton")
        .Value("Left", Button_::Left)
        .Value("Right", Button_::Right)
        .Value("Middle", Button_::Middle);

    ClassBuilder<Graphic>(L, "Graphic")
        .Base<Component>()
        .Base<Object>()
        .Field("raycastTarget", &Graphic::raycastTarget);

    ClassBuilder<EventTrigger>(L, "EventTrigger")
        .Base<Component>()
        .Base<Object>()
        .Static("Get", [](GameObject& go) { return EventTrigger::Get(&go); })
        .Method("AddListener",
                [](EventTrigger& t, Kind kind, lua::Callback<void(std::optional<PointerEventData>)> fn) {
                    if (!fn) return;
                    t.AddEntry(kind, [fn](PointerEventData& d) { fn(d); });
                })
        .Method("EntryCount", [](const EventTrigger& t) { return t.EntryCount(); },
                [](const EventTrigger& t, Kind kind) { return t.EntryCount(kind); });

    ClassBuilder<Button>(L, "Button")
        .Base<Component>()
        .Base<Object>()
        .Property("onClick", [](Button& b) { return UIEventRef<>(b, b.onClick); })
        .Field("interactable", &Button::interactable)
        .Method("Press", &Button::Press);

    ClassBuilder<EventSystem>(L, "EventSystem")
        .Base<Component>()
        .Base<Object>()
        .Static("GetCurrent", [] { return EventSystem::current(); })
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .Method("PointerDown", [](EventSystem& s, float x, float y) { s.PointerDown({x, y}); },
                [](EventSystem& s, float x, float y, Button_ b) { s.PointerDown({x, y}, b); })
        .Method("PointerMove", [](EventSystem& s, float x, float y) { s.PointerMove({x, y}); })
        .Method("PointerUp", [](EventSystem& s, float x, float y) { s.PointerUp({x, y}); })
        .Method("IsPointerDown", &EventSystem::IsPointerDown)
        .Static("RaycastAll", [](float x, float y) { return UIRaycaster::RaycastAll({x, y}); })
        .Static("RaycastTop", [](float x, float y) { return EventSystem::RaycastTop({x, y}); });
}

}  // namespace gs
