#pragma once
// The tweening facility: named tweens on an object (fade its alpha, change
// its colour, move it, rotate it to angles or by angles, scale it, shake
// its position), with a delay, a duration per pass, a loop type and count
// and an easing curve, all given by TweenArgs. Each call starts one Tween
// (see Tween.h for the timing) and returns it. Completion is reported to
// args.onComplete from the tween's per-frame step, on the main thread.
#include <glm/glm.hpp>

#include <string_view>

#include "engine/animation/Tween.h"
#include "engine/animation/TweenArgs.h"

namespace gs {

class GameObject;

class Tweener {
public:
    // To `alpha` / `color` on the targets ColorTargets names.
    static Tween* FadeTo(GameObject& go, float alpha, TweenArgs args);
    static Tween* ColorTo(GameObject& go, const glm::vec4& color, TweenArgs args);
    // To a position, and to Euler angles (each angle the short way round),
    // in local or world space.
    static Tween* MoveTo(GameObject& go, const glm::vec3& position, TweenArgs args);
    static Tween* RotateTo(GameObject& go, const glm::vec3& degrees, TweenArgs args);
    // By `degrees` from where the pass starts (a full turn is 360).
    static Tween* RotateBy(GameObject& go, const glm::vec3& degrees, TweenArgs args);
    // To a local scale.
    static Tween* ScaleTo(GameObject& go, const glm::vec3& scale, TweenArgs args);
    // Around the start position by up to `amount` on each axis, dying away
    // along the curve; back at the start when the pass ends. The offsets
    // come from the engine's Random.
    static Tween* ShakePosition(GameObject& go, const glm::vec3& amount, TweenArgs args);

    // Ends the tweens of `go` named `name`, or every tween of `go`, where
    // they stand and without reports.
    static void Stop(GameObject& go, std::string_view name);
    static void Stop(GameObject& go);
    // Tweens of `go` not ended.
    static int Count(const GameObject& go);

private:
    static Tween* Start(GameObject& go, Tween::Kind kind, const glm::vec4& to, TweenArgs args);
};

}  // namespace gs
