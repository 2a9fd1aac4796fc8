/*
 * Combines the alpha of enabled groups along a transform's ancestor chain. Under applies one
 * object's group to the alpha from above, and GroupAlpha repeats that step from the top down, so a
 * caller walking the tree itself can use Under and get the same result.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void CanvasGroup::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    float a = mAlpha;
    if (ReadField(f, "alpha", a)) SetAlpha(a);
    ReadField(f, "ignoreParentGroups", ignoreParentGroups);
}

// NaN is tested first because clamp's comparisons are false for it and would let it through.
void CanvasGroup::SetAlpha(float alpha) { mAlpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::Under(const Transform& t, float parentAlpha) {
    auto* group = t.gameObject()->GetComponent<CanvasGroup>();
    if (!group || !group->GetEnabled()) return parentAlpha;
    return (group->ignoreParentGroups ? 1.0f : parentAlpha) * group->alpha();
}

float CanvasGroup::GroupAlpha(const Transform* t) {
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) {
        chain.push_back(t);
        auto* group = t->gameObject()->GetComponent<CanvasGroup>();
        // The ignoring group is already in the chain, and Under starts it from 1, so nothing above
        // it can matter.
        if (group && group->GetEnabled() && group->ignoreParentGroups) break;
    }
    float alpha = 1.0f;
    // Runs the chain backwards, outermost first: groups of 0.5 and 0.4 give 0.5, then 0.2.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) alpha = Under(**it, alpha);
    return alpha;
}

}  // namespace gs
