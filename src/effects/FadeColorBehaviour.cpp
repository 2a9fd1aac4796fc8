/*
 * Drives the overlay amount of a sprite's or image's material. Awake finds the target and sets the
 * colour, SetFaded starts a hold, and Update lets ObjectFade's Advance lower the amount and writes
 * it out. GetMaterial is asked again for each write, so a material replaced in the meantime is
 * followed.
 */
#include "effects/FadeColorBehaviour.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "ui/CustomMatImage.h"

namespace gs {

void FadeColorBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ObjectFade::ApplyFields(f, refs);
    ReadField(f, "_hueOffset", _hueOffset);
    ReadField(f, "_saturationOffset", _saturationOffset);
    ReadField(f, "_valueOffset", _valueOffset);
    ReadField(f, "_fadeProg", _fadeProg);
}

Material* FadeColorBehaviour::GetMaterial() const {
    if (SpriteRenderer* sprite = spr()) return sprite->material().get();
    Image* image = img();
    if (!image) return nullptr;
    // A custom-material image draws with its private copy, made on first use.
    if (auto* custom = dynamic_cast<CustomMatImage*>(image)) return custom->GetCustomMaterial().get();
    return image->material().get();
}
SpriteRenderer* FadeColorBehaviour::spr() const { return _spr.Get(); }
Image* FadeColorBehaviour::img() const { return _img.Get(); }

void FadeColorBehaviour::Awake() {
    if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) {
        // The handle is set before GetMaterial is called, because GetMaterial finds the sprite
        // through it. A sprite also wins over an image on the same object.
        _spr = sprite;
        Material* m = GetMaterial();
        if (!m) return;
        m->SetColor("_FadeColor", _color);
        m->SetFloat("_HueOffset", _hueOffset);
        m->SetFloat("_SaturationOffset", _saturationOffset);
        m->SetFloat("_ValueOffset", _valueOffset);
        return;
    }
    Image* image = gameObject()->GetComponent<CustomMatImage>();
    if (!image) image = gameObject()->GetComponent<Image>();
    if (!image) return;
    _img = image;
    // The copy keeps the colour and amount written here from showing on other images that share
    // the source material.
    auto own = std::make_shared<Material>(*image->material());
    own->SetColor("_FadeColor", _color);
    image->SetMaterial(own);
}

void FadeColorBehaviour::Write(Material* m) const {
    if (m) m->SetFloat("_FadeOver", _faded);
}

void FadeColorBehaviour::SetFaded(float faded) {
    Hold(faded);
    Write(GetMaterial());
}

// Clears the amount and sets the flag that stops Update. A later SetFaded(0.4) therefore stays at
// 0.4, since nothing lowers it.
void FadeColorBehaviour::SkipFade() {
    _faded = 0.0f;
    _fadeDelayElapsed = 0.0f;
    _bHasSkip = true;
    _fadeDelay = 0.0f;
    Write(GetMaterial());
}

void FadeColorBehaviour::SetColor(const glm::vec4& color) {
    _color = color;
    if (Material* m = GetMaterial()) m->SetColor("_FadeColor", color);
}

void FadeColorBehaviour::Update() {
    // Asked once a frame and used for the write too.
    Material* m = GetMaterial();
    // Returning before Advance freezes the timing too: when _fadeProg is turned on again, the hold
    // or fall goes on from where it stopped.
    if (!m || !_fadeProg || _bHasSkip) return;
    if (Advance(Time::deltaTime())) Write(m);
}

}  // namespace gs
