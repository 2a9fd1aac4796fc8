/*
 * Puts a shortcut for near-zero fade times and three grading values on top of ScreenFade. Each
 * override except the shortcut runs the base version first and relies on what it leaves behind,
 * above all fadeMaterial.
 */
#include "effects/PostEffect.h"

#include "engine/core/JsonFields.h"
#include "platform/PlatformManager.h"

namespace gs {

namespace {
constexpr float kInstant = 0.000001f;
}  // namespace

void PostEffect::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ScreenFade::ApplyFields(f, refs);
    ReadField(f, "brightness", brightness);
    ReadField(f, "saturation", saturation);
    ReadField(f, "contrast", contrast);
    ReadField(f, "keepAlive", keepAlive);
}

void PostEffect::Awake() {
    ScreenFade::Awake();
    PlatformManager::GetInstance();
}

void PostEffect::FadeIn(FadeCallBack finish_call_back) {
    // The base fade would reach its end value and callback only in a later Update; here both
    // happen before the call returns.
    if (fadeInTime < kInstant) {
        SetFactor(1.0f);
        if (finish_call_back) finish_call_back();
        return;
    }
    ScreenFade::FadeIn(std::move(finish_call_back));
}

void PostEffect::FadeOut(FadeCallBack finish_call_back) {
    if (fadeOutTime < kInstant) {
        SetFactor(0.0f);
        if (finish_call_back) finish_call_back();
        return;
    }
    ScreenFade::FadeOut(std::move(finish_call_back));
}

void PostEffect::Update() {
    ScreenFade::Update();
    // Written after the base step, so values a finish callback sets on this component reach the
    // material in the same frame.
    if (!fadeMaterial) return;
    fadeMaterial->SetFloat("_Brightness", brightness);
    fadeMaterial->SetFloat("_Saturation", saturation);
    fadeMaterial->SetFloat("_Contrast", contrast);
}

}  // namespace gs
