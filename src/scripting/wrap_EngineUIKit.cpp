// The UI toolkit as scripts see it: the rectangle operations, screen points
// in rectangles, texts and their measured sizes, canvas scaling and the
// forced updates, layout elements, groups and fitters, and scroll views.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshProUGUI.h"
#include "engine/ui/TextAnchor.h"
#include "engine/uikit/CanvasScaler.h"
#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/GridLayoutGroup.h"
#include "engine/uikit/HorizontalLayoutGroup.h"
#include "engine/uikit/LayoutElement.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/LayoutUtility.h"
#include "engine/uikit/ScrollRect.h"
#include "engine/uikit/VerticalLayoutGroup.h"
#include "scripting/lua/Binding.h"
#include "scripting/UIEventRef.h"
#include "scripting/Wraps.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using lua::EnumBuilder;
using Axis = RectTransform::Axis;

// Copies the four corners, in the engine's order, from a fixed array to a vector for the binding.
// The result is a copy, so changing an entry does not move the rectangle.
std::vector<glm::vec3> Corners(const std::array<glm::vec3, 4>& c) { return {c.begin(), c.end()}; }

void BindRects(lua_State* L) {
    // The axis argument of SetSizeWithCurrentAnchors and of the size functions of LayoutUtility.
    EnumBuilder<Axis>(L, "RectTransform.Axis").Value("Horizontal", Axis::Horizontal).Value("Vertical", Axis::Vertical);
    // Adds to the class RegisterEngineCore made.
    ClassBuilder<RectTransform>(L, RectTransform::kTypeName)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        .Method("GetLocalCorners", [](const RectTransform& r) { return Corners(r.GetLocalCorners()); })
        .Method("GetWorldCorners", [](const RectTransform& r) { return Corners(r.GetWorldCorners()); });

    // Screen points in pixels from the bottom left; the camera argument is
    // accepted and not needed (the frames know each canvas's camera).
    auto toLocal = [](const RectTransform& r, const glm::vec2& p) {
        // Turns the optional result into a flag and a point. A miss gives false and (0, 0), but
        // (0, 0) can also be a real hit at the rectangle's origin, so scripts must test the flag
        // and not the point.
        auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(r, p);
        return std::make_tuple(local.has_value(), local.value_or(glm::vec2(0.0f)));
    };
    // Kept as a named function object so that the overloads with and without a camera share one
    // body and can't drift apart.
    auto contains = [](const RectTransform& r, const glm::vec2& p) {
        return RectTransformUtility::RectangleContainsScreenPoint(r, p);
    };
    // The overloads with a camera capture toLocal and contains by value. The registered functions
    // are called long after BindRects has returned, so a capture by reference would point at
    // locals that no longer exist.
    ClassBuilder<RectTransformUtility>(L, "RectTransformUtility")
        .Static("ScreenPointToLocalPointInRectangle", toLocal,
                [toLocal](const RectTransform& r, const glm::vec2& p, Object*) { return toLocal(r, p); })
        .Static("RectangleContainsScreenPoint", contains,
                [contains](const RectTransform& r, const glm::vec2& p, Object*) { return contains(r, p); })
        .Static("WorldToScreenPoint", [](const Camera* cam, const glm::vec3& world) {
            // Here the camera does count: it is passed on to the conversion, unlike the camera
            // argument of the two functions above.
            return RectTransformUtility::WorldToScreenPoint(cam, world);
        });
}

void BindText(lua_State* L) {
    // The names give the row first and then the column, so MiddleLeft is the middle row at its
    // left edge.
    EnumBuilder<TextAnchor>(L, "TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    EnumBuilder<Text::FontStyle>(L, "FontStyle")
        .Value("Normal", Text::FontStyle::Normal)
        .Value("Bold", Text::FontStyle::Bold)
        .Value("Italic", Text::FontStyle::Italic)
        .Value("BoldAndItalic", Text::FontStyle::BoldAndItalic);
    // Horizontal and vertical wrapping are separate enums. Both have an Overflow, but each belongs
    // to its own C++ type and its own property of Text.
    EnumBuilder<Text::HorizontalWrapMode>(L, "HorizontalWrapMode")
        .Value("Wrap", Text::HorizontalWrapMode::Wrap)
        .Value("Overflow", Text::HorizontalWrapMode::Overflow);
    EnumBuilder<Text::VerticalWrapMode>(L, "VerticalWrapMode")
        .Value("Truncate", Text::VerticalWrapMode::Truncate)
        .Value("Overflow", Text::VerticalWrapMode::Overflow);
    // Most members are plain fields, so an assignment stores the value and runs no check; fontSize
    // is the exception. preferredWidth and preferredHeight are measured by the engine and have no
    // setter.
    ClassBuilder<Text>(L, Text::kTypeName)
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>()
        .Field("text", &Text::text)
        .Property("fontSize", [](const Text& t) { return t.fontSize; },
                  [](Text& t, int size) {
                      // Throws before the member is written, so a refused size leaves the old one
                      // in place. 1 is the smallest size accepted; 0 and negative numbers are
                      // refused.
                      if (size < 1) throw std::runtime_error("fontSize must be at least 1");
                      t.fontSize = size;
                  })
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("supportRichText", &Text::supportRichText)
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight);
    // Has no members of its own here; text, font and sizes come from Text, so a member bound on
    // Text serves both classes.
    ClassBuilder<TextMeshProUGUI>(L, TextMeshProUGUI::kTypeName)
        .Base<Text>()
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>();
    // Scene text-mesh texts are the same class.
    lua_getglobal(L, "TextMeshProUGUI");
    // Gives the same class a second global name, as is done for TMP_InputField. It has to come
    // after the registration above and depends on the class being registered as the global
    // "TextMeshProUGUI"; under another name the alias would be nil.
    lua_setglobal(L, "TextMeshPro");
}

void BindCanvas(lua_State* L) {
    // ForceUpdateCanvases is offered under Canvas, but the work is done by LayoutRebuilder.
    // Scripts call it when they need up-to-date sizes before the frame would bring them.
    ClassBuilder<Canvas>(L, Canvas::kTypeName)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Static("ForceUpdateCanvases", [] { LayoutRebuilder::ForceUpdateCanvases(); });

    using S = CanvasScaler;
    // Chooses how the scaler works out its factor. The other two enums matter to particular modes:
    // the match mode to ScaleWithScreenSize, the unit to ConstantPhysicalSize.
    EnumBuilder<S::ScaleMode>(L, "CanvasScaler.ScaleMode")
        .Value("ConstantPixelSize", S::ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize)
        .Value("ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize);
    EnumBuilder<S::ScreenMatchMode>(L, "CanvasScaler.ScreenMatchMode")
        .Value("MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", S::ScreenMatchMode::Expand)
        .Value("Shrink", S::ScreenMatchMode::Shrink);
    EnumBuilder<S::Unit>(L, "CanvasScaler.Unit")
        .Value("Centimeters", S::Unit::Centimeters)
        .Value("Millimeters", S::Unit::Millimeters)
        .Value("Inches", S::Unit::Inches)
        .Value("Points", S::Unit::Points)
        .Value("Picas", S::Unit::Picas);
    // All of these are plain fields. Assigning one only stores the value and starts no rescaling
    // from here; the scaler uses it when it next reads its settings.
    ClassBuilder<S>(L, S::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("uiScaleMode", &S::uiScaleMode)
        .Field("scaleFactor", &S::scaleFactor)
        .Field("referenceResolution", &S::referenceResolution)
        .Field("screenMatchMode", &S::screenMatchMode)
        .Field("matchWidthOrHeight", &S::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &S::referencePixelsPerUnit)
        .Field("physicalUnit", &S::physicalUnit)
        .Field("fallbackScreenDPI", &S::fallbackScreenDPI);
}

void BindLayout(lua_State* L) {
    // The script must pass a real RectTransform: the argument is a reference, and its address is
    // what the rebuilder gets.
    ClassBuilder<LayoutRebuilder>(L, "LayoutRebuilder")
        .Static("ForceRebuildLayoutImmediate", [](RectTransform& r) { LayoutRebuilder::ForceRebuildLayoutImmediate(&r); });
    // The first three functions take the axis as an argument; the width and height forms are
    // shorthands that fix it. GetPreferredWidth(r) is GetPreferredSize(r, Horizontal) and
    // GetPreferredHeight(r) the same with Vertical, so both ways always agree.
    ClassBuilder<LayoutUtility>(L, "LayoutUtility")
        .Static("GetMinSize", &LayoutUtility::GetMinSize)
        .Static("GetPreferredSize", &LayoutUtility::GetPreferredSize)
        .Static("GetFlexibleSize", &LayoutUtility::GetFlexibleSize)
        .Static("GetMinWidth", [](const RectTransform& r) { return LayoutUtility::GetMinSize(r, Axis::Horizontal); })
        .Static("GetPreferredWidth",
                [](const RectTransform& r) { return LayoutUtility::GetPreferredSize(r, Axis::Horizontal); })
        .Static("GetFlexibleWidth",
                [](const RectTransform& r) { return LayoutUtility::GetFlexibleSize(r, Axis::Horizontal); })
        .Static("GetMinHeight", [](const RectTransform& r) { return LayoutUtility::GetMinSize(r, Axis::Vertical); })
        .Static("GetPreferredHeight",
                [](const RectTransform& r) { return LayoutUtility::GetPreferredSize(r, Axis::Vertical); })
        .Static("GetFlexibleHeight",
                [](const RectTransform& r) { return LayoutUtility::GetFlexibleSize(r, Axis::Vertical); });

    // Scripts see the names without the m_ prefix of the members. The fields are written directly,
    // so an assignment does not ask for a new layout by itself; ForceRebuildLayoutImmediate does
    // that.
    ClassBuilder<LayoutElement>(L, LayoutElement::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::m_MinWidth)
        .Field("minHeight", &LayoutElement::m_MinHeight)
        .Field("preferredWidth", &LayoutElement::m_PreferredWidth)
        .Field("preferredHeight", &LayoutElement::m_PreferredHeight)
        .Field("flexibleWidth", &LayoutElement::m_FlexibleWidth)
        .Field("flexibleHeight", &LayoutElement::m_FlexibleHeight)
        .Field("layoutPriority", &LayoutElement::m_LayoutPriority);

    // Can be made by scripts, either without arguments or with four whole numbers. horizontal and
    // vertical are computed from the sides and have no setter; change the sides instead.
    ClassBuilder<RectOffset>(L, "RectOffset")
        .Constructor<void(), void(int, int, int, int)>()
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("horizontal", &RectOffset::horizontal)
        .Property("vertical", &RectOffset::vertical);
    // Holds what all layout groups share, so the concrete groups below need to bind only what is
    // their own. The six sizes are results of the group's measuring and can only be read. The name
    // is a literal here, as it is for the other shared base below.
    ClassBuilder<LayoutGroup>(L, "LayoutGroup")
        .Base<Component>()
        .Base<Object>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Property("minWidth", &LayoutGroup::minWidth)
        .Property("preferredWidth", &LayoutGroup::preferredWidth)
        .Property("flexibleWidth", &LayoutGroup::flexibleWidth)
        .Property("minHeight", &LayoutGroup::minHeight)
        .Property("preferredHeight", &LayoutGroup::preferredHeight)
        .Property("flexibleHeight", &LayoutGroup::flexibleHeight);
    using HV = HorizontalOrVerticalLayoutGroup;
    // The common part of the row and the column group. It is registered before the two classes
    // that list it as a base.
    ClassBuilder<HV>(L, "HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Base<Component>()
        .Base<Object>()
        .Field("spacing", &HV::spacing)
        .Field("childForceExpandWidth", &HV::childForceExpandWidth)
        .Field("childForceExpandHeight", &HV::childForceExpandHeight)
        .Field("childControlWidth", &HV::childControlWidth)
        .Field("childControlHeight", &HV::childControlHeight)
        .Field("childScaleWidth", &HV::childScaleWidth)
        .Field("childScaleHeight", &HV::childScaleHeight)
        .Field("reverseArrangement", &HV::reverseArrangement);
    // The row and column groups bind no members of their own; spacing and the child flags come
    // from the shared base, padding and alignment from LayoutGroup. A new option for both belongs
    // in the shared base.
    ClassBuilder<HorizontalLayoutGroup>(L, HorizontalLayoutGroup::kTypeName).Base<HV>().Base<LayoutGroup>().Base<Component>().Base<Object>();
    ClassBuilder<VerticalLayoutGroup>(L, VerticalLayoutGroup::kTypeName).Base<HV>().Base<LayoutGroup>().Base<Component>().Base<Object>();

    using G = GridLayoutGroup;
    EnumBuilder<G::Corner>(L, "GridLayoutGroup.Corner")
        .Value("UpperLeft", G::Corner::UpperLeft)
        .Value("UpperRight", G::Corner::UpperRight)
        .Value("LowerLeft", G::Corner::LowerLeft)
        .Value("LowerRight", G::Corner::LowerRight);
    // Scripts know this enum as Axis, while the C++ type is StartAxis. It is a different type from
    // RectTransform.Axis, although both have Horizontal and Vertical.
    EnumBuilder<G::StartAxis>(L, "GridLayoutGroup.Axis")
        .Value("Horizontal", G::StartAxis::Horizontal)
        .Value("Vertical", G::StartAxis::Vertical);
    // Decides what constraintCount counts: columns with FixedColumnCount, rows with FixedRowCount.
    EnumBuilder<G::Constraint>(L, "GridLayoutGroup.Constraint")
        .Value("Flexible", G::Constraint::Flexible)
        .Value("FixedColumnCount", G::Constraint::FixedColumnCount)
        .Value("FixedRowCount", G::Constraint::FixedRowCount);
    // Has its own two-dimensional cell settings and derives straight from LayoutGroup, so the
    // child flags of the row and column groups do not exist on it.
    ClassBuilder<G>(L, G::kTypeName)
        .Base<LayoutGroup>()
        .Base<Component>()
        .Base<Object>()
        .Field("cellSize", &G::cellSize)
        .Field("spacing", &G::spacing)
        .Field("startCorner", &G::startCorner)
        .Field("startAxis", &G::startAxis)
        .Field("constraint", &G::constraint)
        .Property("constraintCount", [](const G& g) { return g.constraintCount; },
                  [](G& g, int n) {
                      // Refuses 0 and negative counts, whichever constraint is set, since a grid
                      // can't be fixed to fewer than one column or row. The throw comes before the
                      // assignment, so the previous count stays.
                      if (n < 1) throw std::runtime_error("constraintCount must be at least 1");
                      g.constraintCount = n;
                  });

    using F = ContentSizeFitter;
    EnumBuilder<F::FitMode>(L, "ContentSizeFitter.FitMode")
        .Value("Unconstrained", F::FitMode::Unconstrained)
        .Value("MinSize", F::FitMode::MinSize)
        .Value("PreferredSize", F::FitMode::PreferredSize);
    // Each axis has its own mode. A text box of fixed width that grows with its text uses
    // Unconstrained for horizontalFit and PreferredSize for verticalFit.
    ClassBuilder<F>(L, F::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("horizontalFit", &F::horizontalFit)
        .Field("verticalFit", &F::verticalFit);
}

void BindScrollRect(lua_State* L) {
    using S = ScrollRect;
    using Changed = UIEventRef<glm::vec2>;
    // Settings such as elasticity are plain fields, while content, viewport, velocity and the
    // positions go through setters. onValueChanged differs from the events of other components in
    // that it can be assigned: the setter hands over the shared event behind the reference, not a
    // copy. After a.onValueChanged = b.onValueChanged, a has been given b's own event.
    ClassBuilder<S>(L, S::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("content", &S::content, &S::SetContent)
        .Property("viewport", &S::viewport, &S::SetViewport)
        .Field("horizontal", &S::horizontal)
        .Field("vertical", &S::vertical)
        .Field("movementType", &S::movementType)
        .Field("elasticity", &S::elasticity)
        .Field("inertia", &S::inertia)
        .Field("decelerationRate", &S::decelerationRate)
        .Field("scrollSensitivity", &S::scrollSensitivity)
        .Property("velocity", &S::velocity, &S::SetVelocity)
        .Property("normalizedPosition", &S::normalizedPosition,
                  [](S& s, const glm::vec2& p) { s.SetNormalizedPosition(p); })
        .Property("horizontalNormalizedPosition", &S::horizontalNormalizedPosition,
                  &S::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &S::verticalNormalizedPosition, &S::SetVerticalNormalizedPosition)
        .Property("onValueChanged", [](const S& s) { return Changed(s.onValueChangedShared()); },
                  [](S& s, const Changed& event) { s.SetOnValueChanged(event.Shared()); })
        .Method("StopMovement", &S::StopMovement);
    // The values of movementType, which the class above binds as a plain field.
    EnumBuilder<S::MovementType>(L, "ScrollRect.MovementType")
        .Value("Unrestricted", S::MovementType::Unrestricted)
        .Value("Elastic", S::MovementType::Elastic)
        .Value("Clamped", S::MovementType::Clamped);
    // Binds the listener list whose listeners get one vector, the type behind
    // ScrollRect.onValueChanged. The class above only refers to it by its C++ type; scripts first
    // meet such a value when they read the property, after registration is over.
    BindUIEvent<glm::vec2>(L, "ScrollRect.ScrollRectEvent");
}

}  // namespace

// Belongs after RegisterEngineCore, whose RectTransform class BindRects extends, and after
// RegisterEngineUI, which registers the Graphic class that Text names as its base. BindRects goes
// first and brings the Axis enum that scripts pass to the size functions registered by BindLayout.
void RegisterEngineUIKit(lua_State* L) {
    BindRects(L);
    BindText(L);
    BindCanvas(L);
    BindLayout(L);
    BindScrollRect(L);
}

}  // namespace gs
