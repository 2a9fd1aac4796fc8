// The engine's UI event model as scripts see it: event kinds, pointer data,
// event triggers, buttons, graphics, the event system, and the listener
// lists of UI events (no argument, one float, one boolean).
//
// A script reaches a component's UI event (button.onClick) through a
// UIEventRef (scripting/UIEventRef.h).
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIRaycaster.h"
#include "scripting/Color.h"
#include "scripting/Rect.h"
#include "scripting/WrapSupport.h"
#include "scripting/lua/Binding.h"
#include "scripting/UIEventRef.h"
#include "scripting/Wraps.h"

namespace gs {

namespace {

using Kind = EventTriggerType;
using Button_ = PointerEventData::InputButton;

}  // namespace

// Fills the Lua state with the event kinds, the listener lists and the UI components. Every
// component class here names its whole chain of bases, nearest first, ending in Component and
// Object: Image lists Graphic, Component, Object. When a class is put into the middle of a
// hierarchy, the lists of the classes derived from it need the new entry too. Writable members
// come in two forms: Field writes the member directly, while a Property with a setter runs engine
// code.
void RegisterEngineUI(lua_State* L) {
    using lua::ClassBuilder;
    using lua::EnumBuilder;

    // The values come from the C++ enum, so no number is repeated here. A new kind needs a line in
    // this list before scripts can name it in EventTrigger's AddListener or EntryCount.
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

    // The template arguments are what a listener receives. Button.onClick hands out the form
    // without arguments and Toggle.onValueChanged the boolean one; InputField needs a string and
    // registers its own type further down.
    BindUIEvent<>(L, "UIEvent");
    BindUIEvent<float>(L, "UIEventFloat");
    BindUIEvent<bool>(L, "UIEventBool");

    // Scripts get copies of the pointer state: read-only.
    ClassBuilder<PointerEventData>(L, "PointerEventData")
        .Property("position", [](const PointerEventData& d) { return d.position; })
        .Property("delta", [](const PointerEventData& d) { return d.delta; })
        .Property("pressPosition", [](const PointerEventData& d) { return d.pressPosition; })
        .Property("scrollDelta", [](const PointerEventData& d) { return d.scrollDelta; })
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
    // The type of PointerEventData.button, and of the optional last argument of EventSystem's
    // PointerDown.
    EnumBuilder<Button_>(L, "PointerEventData.InputButton")
        .Value("Left", Button_::Left)
        .Value("Right", Button_::Right)
        .Value("Middle", Button_::Middle);

    // The two flags are plain fields, so writing them runs no engine code. Colour and material go
    // through setters because a change has to reach what is drawn. The colour getter builds a new
    // script Color, so changing one channel of the result leaves the graphic as it was; a script
    // must assign the whole colour back.
    ClassBuilder<Graphic>(L, Graphic::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("maskable", &Graphic::maskable)
        .Property("color", [](const Graphic& g) { return Color(g.color.r, g.color.g, g.color.b, g.color.a); },
                  [](Graphic& g, const Color& c) {
                      // The engine and script colours are different types, so the four channels
                      // are copied one by one, alpha included.
                      g.color = {c.r, c.g, c.b, c.a};
                      // The colour is a plain member and writing it marks nothing. Without this
                      // call the graphic could go on being drawn from vertices that carry the old
                      // colour.
                      g.SetVerticesDirty();
                  })
        .Property("material", [](const Graphic& g) { return g.material(); },
                  [](Graphic& g, std::shared_ptr<Material> m) { g.SetMaterial(std::move(m)); })
        .Property("materialForRendering", [](Graphic& g) { return g.materialForRendering(); })
        .Property("mainTexture", [](const Graphic& g) { return g.mainTexture(); })
        .Property("canvas", &Graphic::canvas)
        .Property("rectTransform", &Graphic::rectTransform)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("GetPixelAdjustedRect", [](const Graphic& g) { return Rect(g.GetPixelAdjustedRect()); });
    // Belongs to the class and not to one graphic, so it is added to the class table once the
    // builder has made it. It has a getter only.
    wrap::StaticProperty(L, "Graphic", "defaultGraphicMaterial", [] { return Graphic::defaultMaterial(); });

    // A mask is a component beside a graphic, not a kind of graphic: it derives from Component and
    // reaches the graphic through a read-only property.
    ClassBuilder<Mask>(L, Mask::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("showMaskGraphic", &Mask::showMaskGraphic)
        .Property("graphic", &Mask::graphic)
        .Method("MaskEnabled", &Mask::MaskEnabled);
    // Has no graphic property, unlike Mask; the padding is the one member it adds to its bases.
    ClassBuilder<RectMask2D>(L, RectMask2D::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("padding", &RectMask2D::padding);
    // All three properties use the engine's setters instead of writing members. As with
    // Graphic.color, effectColor returns a fresh Color: shadow.effectColor.a = 0.5 changes only
    // that copy, so read it, change it and assign it back.
    ClassBuilder<Shadow>(L, Shadow::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("effectColor", [](const Shadow& s) { auto c = s.effectColor(); return Color(c.r, c.g, c.b, c.a); },
                  [](Shadow& s, const Color& c) { s.SetEffectColor({c.r, c.g, c.b, c.a}); })
        .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
        .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
    // Adds no members of its own; effectColor, effectDistance and useGraphicAlpha come from
    // Shadow, which is why Shadow stands first among the bases and is registered before it.
    ClassBuilder<Outline>(L, Outline::kTypeName).Base<Shadow>().Base<Component>().Base<Object>();

    // What scripts can write here goes through an Image setter, so the image learns of each
    // change. The sprite travels as a shared pointer, so the image and a script can hold the same
    // one. pixelsPerUnit and hasBorder have no setter; scripts adjust the scale through
    // pixelsPerUnitMultiplier.
    ClassBuilder<Image>(L, Image::kTypeName)
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>()
        .Property("sprite", [](const Image& i) { return i.sprite(); },
                  [](Image& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier)
        .Property("pixelsPerUnit", &Image::pixelsPerUnit)
        .Property("hasBorder", &Image::hasBorder);
    // The values of Image.type. The fill properties are separate from it, so setting fillAmount
    // through this binding does not switch the type to Filled.
    EnumBuilder<Image::Type>(L, "Image.Type")
        .Value("Simple", Image::Type::Simple)
        .Value("Sliced", Image::Type::Sliced)
        .Value("Tiled", Image::Type::Tiled)
        .Value("Filled", Image::Type::Filled);
    EnumBuilder<Image::FillMethod>(L, "Image.FillMethod")
        .Value("Horizontal", Image::FillMethod::Horizontal)
        .Value("Vertical", Image::FillMethod::Vertical)
        .Value("Radial90", Image::FillMethod::Radial90)
        .Value("Radial180", Image::FillMethod::Radial180)
        .Value("Radial360", Image::FillMethod::Radial360);

    // A listener list whose listeners get one string. Both onValueChanged and onEndEdit of
    // InputField refer to lists of this type, so it is bound once for the two.
    BindUIEvent<std::string>(L, "InputField.OnChangeEvent");
    // Assigning text and calling SetTextWithoutNotify are two separate engine paths; a script
    // picks the second when its own change should not be announced. Strings are taken by value so
    // they can be moved into the field. Reading an event property builds a UIEventRef from the
    // field and its event, and there is no setter, so a script can't replace the event.
    ClassBuilder<InputField>(L, InputField::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("text", &InputField::text, [](InputField& f, std::string t) { f.SetText(std::move(t)); })
        .Method("SetTextWithoutNotify", [](InputField& f, std::string t) { f.SetTextWithoutNotify(std::move(t)); })
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Property("onValueChanged", [](InputField& f) { return UIEventRef<std::string>(f, f.onValueChanged); })
        .Property("onEndEdit", [](InputField& f) { return UIEventRef<std::string>(f, f.onEndEdit); })
        .Method("AppendText", [](InputField& f, std::string t) { f.AppendText(t); })
        .Method("EndEdit", &InputField::EndEdit);
    // Text-mesh input fields are the same class.
    lua_getglobal(L, "InputField");
    // Binds a second global name to the same value, so whatever is added to the class through one
    // name shows under the other. It must follow the registration above and relies on
    // InputField::kTypeName being "InputField"; otherwise the lookup gives nil and the alias is
    // nil too. lua_setglobal pops the value, which leaves the stack balanced.
    lua_setglobal(L, "TMP_InputField");

    // Get is a static function that takes the GameObject and not a trigger. EntryCount without an
    // argument asks for the total, with a kind for the entries of that kind.
    ClassBuilder<EventTrigger>(L, EventTrigger::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Static("Get", [](GameObject& go) { return EventTrigger::Get(&go); })
        .Method("AddListener",
                [](EventTrigger& t, Kind kind, lua::Callback<void(std::optional<PointerEventData>)> fn) {
                    // An empty callback adds no entry and raises no error, so EntryCount stays the
                    // same and the event never tries to call nothing.
                    if (!fn) return;
                    // The entry captures the callback by value, so it outlives this call. The
                    // event is copied into the optional argument, so a script may keep what it
                    // got, but changing the engine's own event data from a listener is not
                    // possible.
                    t.AddEntry(kind, [fn](PointerEventData& d) { fn(d); });
                })
        .Method("EntryCount", [](const EventTrigger& t) { return t.EntryCount(); },
                [](const EventTrigger& t, Kind kind) { return t.EntryCount(kind); });

    // onClick is reached through a reference to the button's own event and can't be assigned.
    // interactable is a plain field, so switching it runs no engine code by itself.
    ClassBuilder<Button>(L, Button::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("onClick", [](Button& b) { return UIEventRef<>(b, b.onClick); })
        .Field("interactable", &Button::interactable)
        .Method("Press", &Button::Press);

    // alpha goes through a setter, whereas ignoreParentGroups is written straight to the member.
    ClassBuilder<CanvasGroup>(L, CanvasGroup::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // Assigning isOn calls SetIsOn. SetIsOnWithoutNotify is the separate path for a script that
    // sets the state while it also listens to onValueChanged and does not want to hear its own
    // change.
    ClassBuilder<Toggle>(L, Toggle::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Property("onValueChanged", [](Toggle& t) { return UIEventRef<bool>(t, t.onValueChanged); })
        .Field("interactable", &Toggle::interactable);

    // Lets scripts drive the pointer as well as ask about it. Coordinates arrive as loose numbers
    // and are packed into vectors here: Scroll(100, 200, 0, -1) means position (100, 200) and
    // delta (0, -1). PointerDown without a button leaves the choice to the engine's default
    // argument. GetCurrent, RaycastAll and RaycastTop are static and need no instance.
    ClassBuilder<EventSystem>(L, EventSystem::kTypeName)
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
        .Method("Scroll", [](EventSystem& s, float x, float y, float dx, float dy) { s.Scroll({x, y}, {dx, dy}); })
        .Method("IsPointerDown", &EventSystem::IsPointerDown)
        .Static("RaycastAll", [](float x, float y) { return UIRaycaster::RaycastAll({x, y}); })
        .Static("RaycastTop", [](float x, float y) { return EventSystem::RaycastTop({x, y}); });
}

}  // namespace gs
