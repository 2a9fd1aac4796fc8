/*
 * Carries one property of an object from a start value to a target over timed passes. Setup stores
 * the request, Begin runs once when the delay is over and fixes mFrom and mTo, and Update then
 * feeds frame time to Advance. Advance turns that time into a progress from 0 to 1, which Apply
 * eases and writes through WriteVector or mTargets. Finish and Kill both set mDone, after which
 * Update does nothing more.
 */
#include "engine/animation/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace gs {

namespace {
// NaN and negative times count as 0.
float Seconds(float s) { return s > 0.0f ? s : 0.0f; }
}  // namespace

Tween::Channel Tween::ChannelOf(Kind kind) {
    switch (kind) {
        case Kind::FadeAlpha:
        case Kind::ChangeColor: return Channel::Color;
        case Kind::Move:
        case Kind::ShakePosition: return Channel::Position;
        case Kind::RotateTo:
        case Kind::RotateBy: return Channel::Rotation;
        case Kind::Scale: return Channel::Scale;
    }
    return Channel::Position;
}

void Tween::Setup(Kind kind, const glm::vec4& to, TweenArgs args) {
    mKind = kind;
    mTo = to;
    mArgs = std::move(args);
    // Clamped once here, so Advance can test d > 0 without meeting a negative or NaN duration.
    mArgs.time = Seconds(mArgs.time);
    mEase = EaseFromName(mArgs.easeType).value_or(EaseType::Linear);
    mLoop = TweenLoopFromName(mArgs.loopType).value_or(TweenLoop::None);
    mDelayLeft = Seconds(mArgs.delay);
}

void Tween::Begin() {
    mBegun = true;
    // IsRunning is false for tweens still in their delay, so they are passed over. This tween
    // already counts as running, hence the test against this.
    for (const auto& c : gameObject()->components()) {
        auto* other = dynamic_cast<Tween*>(c.get());
        if (other && other != this && other->IsRunning() && !other->IsDestroyPending() &&
            ChannelOf(other->mKind) == ChannelOf(mKind))
            other->Kill();
    }
    switch (mKind) {
        case Kind::FadeAlpha:
            mTargets = ColorTargets(*gameObject(), ColorTargets::Mode::Alpha, mArgs.isUI, mArgs.namedColorValue);
            // The one alpha fills all four components; Apply reads just x.
            mFrom = glm::vec4(mTargets.Current().a);
            break;
        case Kind::ChangeColor:
            mTargets = ColorTargets(*gameObject(), ColorTargets::Mode::Color, mArgs.isUI, mArgs.namedColorValue);
            mFrom = mTargets.Current();
            break;
        case Kind::RotateTo:
            mFrom = glm::vec4(ReadVector(), 0.0f);
            // The difference is brought into -180 to 180, so the turn takes the short way: from
            // 350 to 10 it is -340, which becomes 20, and mTo is 370.
            for (int i = 0; i < 3; ++i) mTo[i] = mFrom[i] + std::remainder(mTo[i] - mFrom[i], 360.0f);
            break;
        case Kind::RotateBy:
            mFrom = glm::vec4(ReadVector(), 0.0f);
            // No wrapping here, so 720 degrees makes two full turns.
            mTo = mFrom + glm::vec4(glm::vec3(mTo), 0.0f);
            break;
        default:
            mFrom = glm::vec4(ReadVector(), 0.0f);
            break;
    }
}

void Tween::Update() {
    if (mDone) return;
    float dt = Time::deltaTime();
    if (!mBegun) {
        mDelayLeft -= dt;
        if (mDelayLeft > 0.0f) return;
        // With 0.01 s of delay left and a 0.016 s frame, mDelayLeft is now -0.006, and those 0.006
        // s go into the first pass.
        dt = -mDelayLeft;
        mDelayLeft = 0.0f;
        Begin();
    }
    Advance(dt);
}

void Tween::Advance(float dt) {
    const float d = mArgs.time;
    mPassTime += dt;
    if (d > 0.0f && mPassTime < d) {
        Apply(mPassTime / d);
        return;
    }
    // One pass ended, or several in a long frame.
    long long ended = d > 0.0f ? static_cast<long long>(mPassTime / d) : 1;
    bool endless = mLoop != TweenLoop::None && mArgs.loopCount <= 0;
    long long total = mLoop == TweenLoop::None ? 1 : mArgs.loopCount;
    // With 1 s passes, loopCount 3, mPass 1 and mPassTime 2.5, ended is 2 and 1 + 2 reaches 3, so
    // the tween finishes.
    if (!endless && mPass + ended >= total) {
        // Apply reads the parity of mPass, so the last pass must be the current one while its end
        // is shown. In a PingPong of two passes that is pass 1, which is odd, so progress 1 is
        // shown as 0.
        mPass = total - 1;
        Apply(1.0f);
        mPass = total;
        Finish();
        return;
    }
    mPass += ended;
    // Whole passes are taken out and the rest kept: 2.5 s of 1 s passes goes on at 0.5.
    mPassTime = d > 0.0f ? mPassTime - static_cast<float>(ended) * d : 0.0f;
    Apply(d > 0.0f ? mPassTime / d : 0.0f);
}

void Tween::Apply(float t) {
    float p = mLoop == TweenLoop::PingPong && mPass % 2 == 1 ? 1.0f - t : t;
    float e = Ease(mEase, p);
    switch (mKind) {
        case Kind::FadeAlpha: mTargets.SetAlpha(mFrom.x + (mTo.x - mFrom.x) * e); break;
        case Kind::ChangeColor: mTargets.SetColor(mFrom + (mTo - mFrom) * e); break;
        case Kind::ShakePosition: {
            glm::vec3 offset{0.0f};
            // At p = 1 the offset stays zero, which puts the object exactly on mFrom.
            if (p < 1.0f) {
                float left = 1.0f - e;
                for (int i = 0; i < 3; ++i) offset[i] = Random::Range(-mTo[i], mTo[i]) * left;
            }
            WriteVector(glm::vec3(mFrom) + offset);
            break;
        }
        default: WriteVector(glm::vec3(mFrom + (mTo - mFrom) * e)); break;
    }
}

void Tween::Finish() {
    mDone = true;
    // The callback, handle and name are taken into locals before the destroy, so the report does
    // not depend on this tween's members.
    auto report = std::move(mArgs.onComplete);
    Handle<Object> to = mArgs.reportTo;
    std::string name = mArgs.name;
    World::Main().Destroy(this);
    if (report && to.Get()) report(name);
}

void Tween::Kill() {
    if (mDone) return;
    mDone = true;
    World::Main().Destroy(this);
}

glm::vec3 Tween::ReadVector() const {
    Transform* t = transform();
    switch (mKind) {
        case Kind::Move:
        case Kind::ShakePosition: return mArgs.isLocal ? t->localPosition : t->position();
        case Kind::RotateTo:
        case Kind::RotateBy: return mArgs.isLocal ? t->localEulerAngles() : t->eulerAngles();
        default: return t->localScale;
    }
}

void Tween::WriteVector(const glm::vec3& v) {
    Transform* t = transform();
    switch (mKind) {
        case Kind::Move:
        case Kind::ShakePosition:
            if (mArgs.isLocal) {
                t->localPosition = v;
            } else {
                t->SetPosition(v);
            }
            break;
        case Kind::RotateTo:
        case Kind::RotateBy:
            if (mArgs.isLocal) {
                t->SetLocalEulerAngles(v);
            } else {
                t->SetEulerAngles(v);
            }
            break;
        default: t->localScale = v; break;
    }
}

}  // namespace gs
