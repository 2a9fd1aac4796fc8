#pragma once
// What a tween is started with: its name, timing, looping, easing, the
// space it moves in, the colour targets it fades and where its completion
// is reported. Loop type and easing are given by name, as components hand
// them over; an unknown name means no looping or the linear curve.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace gs {

enum class TweenLoop : int { None = 0, Loop = 1, PingPong = 2 };

// The material colour properties a fade or colour tween may drive, used by
// name ("_Color", ...) as the shader property.
enum class NamedValueColor : int { _Color = 0, _SpecColor, _Emission, _ReflectColor, _TintColor };

std::string_view TweenLoopName(TweenLoop loop);
std::optional<TweenLoop> TweenLoopFromName(std::string_view name);
std::string_view NamedValueColorName(NamedValueColor property);
std::optional<NamedValueColor> NamedValueColorFromName(std::string_view name);

struct TweenArgs {
    // Stops by name find the tween under this name; reports carry it ("" is
    // a report without a name).
    std::string name;
    float delay = 0.0f;  // seconds before the tween starts
    float time = 0.0f;   // seconds per pass; 0 ends a pass in the step it starts
    std::string loopType = "None";
    // Passes for Loop and PingPong (a ping and a pong are two); 0 or less
    // loops for ever, and an endless tween never reports completion.
    int loopCount = 0;
    std::string easeType = "Linear";
    // Moves, rotations and shakes: local space, else world space.
    bool isLocal = false;
    // Fades and colour changes: the UI graphics, else the renderer's material
    // property `namedColorValue` or the light (see ColorTargets).
    bool isUI = false;
    std::string namedColorValue = "_Color";
    // Called once when the last pass ends, while `reportTo` lives; a stopped
    // tween reports nothing.
    Handle<Object> reportTo;
    std::function<void(std::string_view name)> onComplete;
};

}  // namespace gs
