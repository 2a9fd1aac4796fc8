/*
 * Works out how large one object wants to be along one axis, from what its enabled components
 * report. Every component's offer goes into three Winners, one for each size, which settle it by
 * priority. The single-size getters run the whole scan and keep one field, so a caller that needs
 * several sizes should take them from GetSizes.
 */
#include "engine/uikit/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/uikit/ILayoutElement.h"
#include "engine/uikit/LayoutElement.h"

namespace gs {

namespace {

// One of the winners by priority (see ILayoutElement): a value < 0 says nothing.
struct Winner {
    float value = 0.0f;
    int priority = INT_MIN;
    // The higher priority replaces, an equal one keeps the larger value: 50 and 80 at priority 0,
    // then 30 at priority 1, give 30. A negative value leaves the priority alone as well, so -1 at
    // priority 5 does not shut out 80 at priority 0.
    void Offer(float v, int p) {
        if (p < priority || v < 0.0f) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else {
            value = std::max(value, v);
        }
    }
};

// Enabled and not on its way out; its object is known to be active.
bool Counts(const Component& c) { return c.GetEnabled() && !c.IsDestroyPending() && !c.IsDestroyed(); }

}  // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, Axis axis) {
    const GameObject* go = rect.gameObject();
    if (!go || !go->activeInHierarchy()) return {};
    const bool horizontal = axis == Axis::Horizontal;
    Winner min, preferred, flexible;
    for (const auto& c : go->components()) {
        if (!Counts(*c)) continue;
        if (auto* e = dynamic_cast<const ILayoutElement*>(c.get())) {
            const int p = e->layoutPriority();
            min.Offer(horizontal ? e->minWidth() : e->minHeight(), p);
            preferred.Offer(horizontal ? e->preferredWidth() : e->preferredHeight(), p);
            flexible.Offer(horizontal ? e->flexibleWidth() : e->flexibleHeight(), p);
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            // A text wants no minimum and no share of the room left over.
            min.Offer(0.0f, 0);
            preferred.Offer(horizontal ? t->preferredWidth() : t->preferredHeight(), 0);
        }
    }
    // A minimum of 100 with a preferred size of 60 gives 100 for both.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).flexible; }

// One enabled LayoutElement with the flag is enough; a disabled one has no say.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject()->components()) {
        auto* e = dynamic_cast<const LayoutElement*>(c.get());
        if (e && Counts(*e) && e->ignoreLayout) return true;
    }
    return false;
}

}  // namespace gs
