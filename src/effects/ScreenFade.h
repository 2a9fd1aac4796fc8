#pragma once
// What the two full-screen fades share: a private copy of the template's
// fade material, through which the camera's picture passes after it is
// rendered, and a fade in (its "_FadeFactor" rising from 0 to 1 over
// fadeInTime) or a fade out (falling from 1 over fadeOutTime), started by
// FadeIn or FadeOut and ended by the per-frame step, which writes the end
// value and calls the callback once.
//
// The step compares the time into the fade with the fade's length before it
// divides by it, so a length of 0 (or less) ends the fade in the next step
// without a division; the callback then runs in that step.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace gs {

using FadeCallBack = std::function<void()>;

class ScreenFade : public Component, public ImageEffect {
public:
    unsigned Steps() const override { return kUpdate; }
    // Fields: fadeMaterial (a material, Material::FromDocument), fadeInTime,
    // fadeOutTime, fadeStart.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Replaces fadeMaterial by a copy of its own (without one: a new material
    // of kDefaultShader).
    void Awake() override;
    static constexpr const char* kDefaultShader = "Hidden/ScreenFade";
    // "_FadeFactor" = fadeStart.
    void Start() override;
    void Update() override;
    void OnRenderImage(ScreenPasses& passes) override;

    std::shared_ptr<Material> fadeMaterial;
    float fadeInTime;
    float fadeOutTime;
    float fadeStart;
    float elapsedTime = 0.0f;
    bool fadeIn = false;
    bool fadeOut = false;
    FadeCallBack fade_call_back;

    // Starts a fade in (out) from 0 (1), replacing a running fade and its
    // callback.
    virtual void FadeIn(FadeCallBack finish_call_back);
    virtual void FadeOut(FadeCallBack finish_call_back);

protected:
    ScreenFade(float inTime, float outTime, float start) : fadeInTime(inTime), fadeOutTime(outTime), fadeStart(start) {}
    void SetFactor(float factor);

private:
    // One fade's share of the step: true while it runs.
    void Step(bool& running, float length, bool rising);
};

}  // namespace gs
