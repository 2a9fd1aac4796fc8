#pragma once
// The full-screen fade of the main camera with a colour grade: besides the
// fade it writes brightness, saturation and contrast to its material every
// frame. A fade of (almost) no length happens at once, inside FadeIn or
// FadeOut, without touching a fade that runs. keepAlive is a flag for
// scripts only.
#include "effects/ScreenFade.h"

namespace gs {

class PostEffect : public ScreenFade {
public:
    PostEffect() : ScreenFade(0.2f, 0.1f, 1.0f) {}
    static constexpr std::string_view kTypeName = "PostEffect";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the fade's, brightness, saturation, contrast, keepAlive.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Also makes sure the platform manager exists.
    void Awake() override;
    void Update() override;

    float brightness = 1.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;
    bool keepAlive = true;

    // With fadeInTime below 0.000001: "_FadeFactor" = 1 and the callback at
    // once; otherwise the fade.
    void FadeIn(FadeCallBack finish_call_back) override;
    // With fadeOutTime below 0.000001: "_FadeFactor" = 0 and the callback.
    void FadeOut(FadeCallBack finish_call_back) override;
    // "_FadeFactor" = 0 (DirectIn) or 1 (DirectOut), a running fade untouched.
    void DirectIn() { SetFactor(0.0f); }
    void DirectOut() { SetFactor(1.0f); }
    bool IsKeepAlive() const { return keepAlive; }
    void SetKeepAlive(bool enable) { keepAlive = enable; }
};

}  // namespace gs
