#include "effects/ScreenFade.h"

#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenPasses.h"

namespace gs {

void ScreenFade::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    if (f.is_object())
        if (auto m = f.find("fadeMaterial"); m != f.end() && !m->is_null()) fadeMaterial = Material::FromDocument(*m, refs);
    ReadField(f, "fadeInTime", fadeInTime);
    ReadField(f, "fadeOutTime", fadeOutTime);
    ReadField(f, "fadeStart", fadeStart);
}

void ScreenFade::Awake() {
    // One added by a script has no template to take a material from: a plain
    // fade material, so that it still fades its camera's picture.
    fadeMaterial = fadeMaterial ? std::make_shared<Material>(*fadeMaterial) : std::make_shared<Material>(kDefaultShader);
}

void ScreenFade::Start() { SetFactor(fadeStart); }

void ScreenFade::SetFactor(float factor) {
    if (fadeMaterial) fadeMaterial->SetFloat("_FadeFactor", factor);
}

void ScreenFade::FadeIn(FadeCallBack finish_call_back) {
    fade_call_back = std::move(finish_call_back);
    elapsedTime = 0.0f;
    fadeIn = true;
    fadeOut = false;
}

void ScreenFade::FadeOut(FadeCallBack finish_call_back) {
    fade_call_back = std::move(finish_call_back);
    elapsedTime = 0.0f;
    fadeIn = false;
    fadeOut = true;
}

void ScreenFade::Step(bool& running, float length, bool rising) {
    if (!running) return;
    if (elapsedTime < length) {
        float t = elapsedTime / length;
        SetFactor(rising ? t : 1.0f - t);
    } else {
        elapsedTime = 0.0f;
        SetFactor(rising ? 1.0f : 0.0f);
        running = false;
        // The callback may start the next fade, which replaces it.
        if (FadeCallBack done = fade_call_back) done();
    }
    elapsedTime += Time::deltaTime();
}

void ScreenFade::Update() {
    Step(fadeIn, fadeInTime, true);
    Step(fadeOut, fadeOutTime, false);
}

void ScreenFade::OnRenderImage(ScreenPasses& passes) { passes.Blit(fadeMaterial); }

}  // namespace gs
