#pragma once
// Lays an overlay colour over a sprite or a UI image by an amount
// ("_FadeOver" of its material, with "_FadeColor"), held then falling with
// the shared timing. A sprite's material also gets the hue, saturation and
// value offsets, once at creation; an image gets a material of its own
// (copied from its current one) and no offsets. The material written is
// asked of what was found at creation each time: the sprite renderer's own, a
// custom-material image's private copy (made from the image's new material on
// first use), or the image's material. Without a sprite renderer or an image
// the component stays inert. SkipFade ends the time-driven part for
// good; SetFaded still writes.
#include "effects/ObjectFade.h"
#include "engine/core/Handle.h"

namespace gs {

class Image;
class Material;
class SpriteRenderer;

class FadeColorBehaviour : public ObjectFade {
public:
    static constexpr std::string_view kTypeName = "FadeColorBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: those of the fade, _hueOffset, _saturationOffset, _valueOffset,
    // _fadeProg.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Awake() override;
    void Update() override;

    float _hueOffset = 0.0f;
    float _saturationOffset = 0.0f;
    float _valueOffset = 0.0f;
    bool _fadeProg = true;
    bool _bHasSkip = false;

    void SetFadeProg(bool fadeProg) { _fadeProg = fadeProg; }
    void SetFaded(float faded);
    void SkipFade();
    void SetColor(const glm::vec4& color);
    // The material the amount is written to, or nullptr.
    Material* GetMaterial() const;
    SpriteRenderer* spr() const;
    Image* img() const;

private:
    // The amount to `m`, when there is one.
    void Write(Material* m) const;

    Handle<SpriteRenderer> _spr;
    Handle<Image> _img;
};

}  // namespace gs
