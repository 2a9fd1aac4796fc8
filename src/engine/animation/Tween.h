#pragma once
// One running tween: a component that the tweening facility (Tweener) puts
// on the object it animates, so that it pauses while the object is inactive
// and goes with it. It removes itself when its last pass ends or when it is
// stopped.
//
// Timing. The delay counts down first; the pass time left over in the frame
// the delay ends goes into the first pass. The tween reads its start value
// when the delay ends (at once without a delay): the object's value then,
// which the component that started it has usually just set. At that moment
// it also stops any other running tween of the object that drives the same
// property (position, rotation, scale or colour), so that two never fight;
// tweens still in their delay are left alone, which lets delayed tweens
// follow one another. A pass of duration 0 ends in the step it starts; a
// loop then makes one pass per frame.
#include <glm/glm.hpp>

#include <string>

#include "engine/animation/ColorTargets.h"
#include "engine/animation/Easing.h"
#include "engine/animation/TweenArgs.h"
#include "engine/core/Component.h"

namespace gs {

class Tween : public Component {
public:
    enum class Kind { FadeAlpha, ChangeColor, Move, RotateTo, RotateBy, Scale, ShakePosition };

    static constexpr std::string_view kTypeName = "Tween";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    void Update() override;

    Kind kind() const { return mKind; }
    const std::string& name() const { return mArgs.name; }
    // The delay is over and the tween moves.
    bool IsRunning() const { return mBegun && !mDone; }
    bool IsDone() const { return mDone; }
    // Ends the tween where it stands, without a report.
    void Kill();

private:
    friend class Tweener;
    enum class Channel { Position, Rotation, Scale, Color };
    static Channel ChannelOf(Kind kind);

    void Setup(Kind kind, const glm::vec4& to, TweenArgs args);
    void Begin();
    // Advances the running tween by `dt` seconds.
    void Advance(float dt);
    // Shows the pass at progress `t` (0 to 1 along the pass's direction).
    void Apply(float t);
    void Finish();
    glm::vec3 ReadVector() const;
    void WriteVector(const glm::vec3& v);

    Kind mKind = Kind::Move;
    TweenArgs mArgs;
    EaseType mEase = EaseType::Linear;
    TweenLoop mLoop = TweenLoop::None;
    glm::vec4 mFrom{0.0f};
    glm::vec4 mTo{0.0f};
    ColorTargets mTargets;
    float mDelayLeft = 0.0f;
    float mPassTime = 0.0f;
    long long mPass = 0;  // passes completed
    bool mBegun = false;
    bool mDone = false;
};

}  // namespace gs
