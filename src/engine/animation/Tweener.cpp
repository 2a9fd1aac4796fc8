/*
 * Starts, stops and counts the Tween components of an object. The typed calls pack their target
 * into a vec4 and go through Start, while Stop and Count find tweens by walking the object's
 * components, so no separate list has to be kept in step.
 */
#include "engine/animation/Tweener.h"

#include "engine/core/GameObject.h"

namespace gs {

// Setup must come before the delay test, because it fills mDelayLeft. Without a delay the tween
// begins here, so its start value is read before the caller goes on.
Tween* Tweener::Start(GameObject& go, Tween::Kind kind, const glm::vec4& to, TweenArgs args) {
    auto* t = go.AddComponent<Tween>();
    t->Setup(kind, to, std::move(args));
    if (t->mDelayLeft <= 0.0f && !t->IsDestroyPending() && !t->IsDestroyed()) t->Begin();
    return t;
}

Tween* Tweener::FadeTo(GameObject& go, float alpha, TweenArgs args) {
    return Start(go, Tween::Kind::FadeAlpha, glm::vec4(alpha), std::move(args));
}
Tween* Tweener::ColorTo(GameObject& go, const glm::vec4& color, TweenArgs args) {
    return Start(go, Tween::Kind::ChangeColor, color, std::move(args));
}
Tween* Tweener::MoveTo(GameObject& go, const glm::vec3& position, TweenArgs args) {
    return Start(go, Tween::Kind::Move, glm::vec4(position, 0.0f), std::move(args));
}
Tween* Tweener::RotateTo(GameObject& go, const glm::vec3& degrees, TweenArgs args) {
    return Start(go, Tween::Kind::RotateTo, glm::vec4(degrees, 0.0f), std::move(args));
}
Tween* Tweener::RotateBy(GameObject& go, const glm::vec3& degrees, TweenArgs args) {
    return Start(go, Tween::Kind::RotateBy, glm::vec4(degrees, 0.0f), std::move(args));
}
Tween* Tweener::ScaleTo(GameObject& go, const glm::vec3& scale, TweenArgs args) {
    return Start(go, Tween::Kind::Scale, glm::vec4(scale, 0.0f), std::move(args));
}
Tween* Tweener::ShakePosition(GameObject& go, const glm::vec3& amount, TweenArgs args) {
    // The amounts become half-widths of a range around zero: -2 and 2 both shake between -2 and 2.
    return Start(go, Tween::Kind::ShakePosition, glm::vec4(glm::abs(amount), 0.0f), std::move(args));
}

void Tweener::Stop(GameObject& go, std::string_view name) {
    for (const auto& c : go.components())
        if (auto* t = dynamic_cast<Tween*>(c.get()); t && t->name() == name) t->Kill();
}

void Tweener::Stop(GameObject& go) {
    for (const auto& c : go.components())
        if (auto* t = dynamic_cast<Tween*>(c.get())) t->Kill();
}

int Tweener::Count(const GameObject& go) {
    int n = 0;
    // Tests IsDone and not IsRunning, so a tween still waiting in its delay counts too.
    for (const auto& c : go.components())
        if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->IsDone() && !t->IsDestroyPending()) ++n;
    return n;
}

}  // namespace gs
