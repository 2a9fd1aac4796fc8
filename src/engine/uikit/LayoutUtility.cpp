#include "engine/uikit/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/uikit/ILayoutElement.h"
#include "engine/uikit/LayoutElement.h"

namespace gs {

namespace {

enum class Kind { Min, Preferred, Flexible };

// What one component says for (kind, axis); false when it is no layout element.
bool Says(const Component& c, Kind kind, int axis, float& value, int& priority) {
    if (auto* e = dynamic_cast<const ILayoutElement*>(&c)) {
        priority = e->layoutPriority();
        switch (kind) {
            case Kind::Min: value = axis == 0 ? e->minWidth() : e->minHeight(); break;
            case Kind::Preferred: value = axis == 0 ? e->preferredWidth() : e->preferredHeight(); break;
            case Kind::Flexible: value = axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); break;
        }
        return true;
    }
    if (auto* t = dynamic_cast<const Text*>(&c)) {
        priority = 0;
        switch (kind) {
            case Kind::Min: value = 0.0f; break;
            case Kind::Preferred: value = axis == 0 ? t->preferredWidth() : t->preferredHeight(); break;
            case Kind::Flexible: value = -1.0f; break;
        }
        return true;
    }
    return false;
}

float Property(const RectTransform& rect, Kind kind, int axis) {
    float best = 0.0f;
    int bestPriority = INT_MIN;
    for (const auto& c : rect.gameObject()->components()) {
        if (!c->IsActiveAndEnabled()) continue;
        float value = 0.0f;
        int priority = 0;
        if (!Says(*c, kind, axis, value, priority)) continue;
        if (priority < bestPriority || value < 0.0f) continue;
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else {
            best = std::max(best, value);
        }
    }
    return best;
}

int Index(LayoutUtility::Axis axis) { return static_cast<int>(axis); }

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) { return Property(rect, Kind::Min, Index(axis)); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    return std::max(GetMinSize(rect, axis), Property(rect, Kind::Preferred, Index(axis)));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return Property(rect, Kind::Flexible, Index(axis));
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject()->components()) {
        auto* e = dynamic_cast<const LayoutElement*>(c.get());
        if (e && e->IsActiveAndEnabled() && e->ignoreLayout) return true;
    }
    return false;
}

}  // namespace gs
