/*
 * Lays out trees of rectangles in four walks and decides from which roots and how often that
 * happens. One static State holds the registered components and the list of roots. A full update
 * brings the canvases up to date, climbs from each active controller to its root, drops roots
 * nested in others and lays out the rest. The once-a-frame entry takes the same path, guarded by
 * the frame number kept in State.
 */
#include "engine/uikit/LayoutRebuilder.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/uikit/CanvasScaler.h"
#include "engine/uikit/ILayoutElement.h"
#include "engine/uikit/LayoutGroup.h"

namespace gs {

namespace {

struct State {
    // Not owned: a member must be unregistered before it is destroyed, because a full update
    // dereferences every pointer here.
    std::vector<Component*> members;    // layout controllers and scroll views
    std::vector<RectTransform*> roots;  // reused by every pass, so a pass allocates nothing
    long long lateFrame = -1;           // the frame whose late step laid out the UI
};

State& S() {
    static State s;
    return s;
}

bool Live(const GameObject& go) { return !go.IsDestroyed() && go.activeInHierarchy(); }

// The walks go through active objects only, so a component counts when it
// is enabled.
bool Counts(const Component& c) { return c.GetEnabled() && !c.IsDestroyPending() && !c.IsDestroyed(); }

// Children come before the object's own components, so a parent's calculation can read what its
// children have just worked out.
template <class F>
void Calculate(RectTransform& rect, F&& step) {
    Transform* t = &rect;
    for (int i = 0; i < t->childCount(); ++i) {
        // A child with a plain Transform ends the walk on that branch; rectangles further down it
        // are not reached.
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (child && child->gameObject()->activeSelf()) Calculate(*child, step);
    }
    for (const auto& c : rect.gameObject()->components()) {
        if (!Counts(*c)) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) step(*e);
    }
}

// The reverse order of Calculate: an object's controllers run before the walk goes down, so a
// child starts from the rectangle its parent has already set.
template <class F>
void Control(RectTransform& rect, F&& step) {
    // Self controllers first; an object rarely holds more than a few others.
    ILayoutController* later[4];
    std::size_t n = 0;
    bool more = false;
    for (const auto& c : rect.gameObject()->components()) {
        if (!Counts(*c)) continue;
        auto* ctl = dynamic_cast<ILayoutController*>(c.get());
        if (!ctl) continue;
        if (ctl->SelfController())
            step(*ctl);
        else if (n < std::size(later))
            later[n++] = ctl;
        else
            more = true;
    }
    for (std::size_t i = 0; i < n; ++i) step(*later[i]);
    // The array holds four. With six such controllers the first four ran from it, and this second
    // look counts them again and steps only the fifth and sixth.
    if (more) {
        std::size_t seen = 0;
        for (const auto& c : rect.gameObject()->components()) {
            auto* ctl = Counts(*c) ? dynamic_cast<ILayoutController*>(c.get()) : nullptr;
            if (ctl && !ctl->SelfController() && ++seen > std::size(later)) step(*ctl);
        }
    }
    Transform* t = &rect;
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (child && child->gameObject()->activeSelf()) Control(*child, step);
    }
}

bool HasEnabledGroup(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->IsActiveAndEnabled() && dynamic_cast<const LayoutGroup*>(c.get())) return true;
    return false;
}

// Climbs while the parent is a rectangle with an enabled layout group. A controller in group A,
// itself in group B, in a plain panel gives B; a group above that panel is not considered. Gives
// nullptr when the controller does not sit on a rectangle.
RectTransform* LayoutRoot(Component& controller) {
    auto* root = dynamic_cast<RectTransform*>(controller.transform());
    if (!root) return nullptr;
    while (auto* p = dynamic_cast<RectTransform*>(root->parent())) {
        if (!HasEnabledGroup(*p->gameObject())) break;
        root = p;
    }
    return root;
}

bool IsBelow(const Transform* t, const Transform* ancestor) {
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

void UpdateCanvases() {
    for (CanvasScaler* s : CanvasScaler::allScalers()) s->Handle();
    for (Canvas* c : Canvas::allCanvases()) c->UpdateRectTransform();
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !Live(*layoutRoot->gameObject())) return;
    // Holds the object until the last walk ends, even if a layout callback drops the last other
    // reference to it.
    auto keep = layoutRoot->gameObject()->shared_from_this();
    // Each walk covers the whole tree before the next begins. Heights that depend on width, as
    // with wrapped lines, are therefore calculated only once all the widths are set.
    Calculate(*layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(*layoutRoot, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(*layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(*layoutRoot, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::ForceUpdateCanvases() {
    State& s = S();
    UpdateCanvases();
    s.roots.clear();
    for (Component* c : s.members) {
        // Scroll views are members too, but they are no layout controllers and start no pass.
        if (!c->IsActiveAndEnabled() || !dynamic_cast<ILayoutController*>(c)) continue;
        RectTransform* root = LayoutRoot(*c);
        // Controllers in the same tree climb to the same root, which must be listed once.
        if (root && std::find(s.roots.begin(), s.roots.end(), root) == s.roots.end()) s.roots.push_back(root);
    }
    // A root inside another root's tree is laid out with it.
    std::erase_if(s.roots, [&](RectTransform* r) {
        return std::any_of(s.roots.begin(), s.roots.end(), [&](RectTransform* o) { return o != r && IsBelow(r, o); });
    });
    // The trees left do not overlap, so no object is laid out twice.
    for (RectTransform* root : s.roots) ForceRebuildLayoutImmediate(root);
}

void LayoutRebuilder::RebuildForFrame() {
    State& s = S();
    if (s.lateFrame == Time::frameCount()) return;
    // Marked before the work, so a call that comes back here from within the layout returns at
    // once. Changes made later in the frame wait for the next one or for a forced update.
    s.lateFrame = Time::frameCount();
    ForceUpdateCanvases();
}

void LayoutRebuilder::Register(Component* member) {
    auto& list = S().members;
    if (std::find(list.begin(), list.end(), member) == list.end()) list.push_back(member);
}

void LayoutRebuilder::Unregister(Component* member) {
    State& s = S();
    std::erase(s.members, member);
    // A new world counts its frames from the start again.
    if (s.members.empty()) s.lateFrame = -1;
}

}  // namespace gs
