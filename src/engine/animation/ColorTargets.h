#pragma once
// What a fade or a colour change on an object drives, found once so that a
// running tween walks no hierarchy:
//   UI: every graphic of the object and its children (inactive ones too);
//       a fade also every outline effect there (its effect colour);
//   otherwise: the first material of the object's renderer (the property
//       named `property`), or else the object's light;
//   a fade then also: the "_TintColor" of every material of every particle
//       renderer of the object and its children; when there is none, the
//       object's sprite renderer is set to full alpha, so that the material
//       alone decides.
// Targets destroyed meanwhile are skipped.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace gs {

class GameObject;
class Graphic;
class Light;

class ColorTargets {
public:
    enum class Mode { Alpha, Color };

    ColorTargets() = default;
    ColorTargets(const GameObject& go, Mode mode, bool isUI, const std::string& property);

    bool empty() const { return mTargets.empty(); }
    // The first target's colour (white when there is none).
    glm::vec4 Current() const;
    // Alpha mode: every target's alpha, red, green and blue kept (a sprite
    // target gets full alpha).
    void SetAlpha(float alpha);
    // Colour mode: every target's whole colour.
    void SetColor(const glm::vec4& color);

private:
    enum class Kind { Graphic, Outline, Material, Light, Sprite };
    struct Target {
        Kind kind;
        Handle<Object> object;  // the component, or the material
        std::string property;          // a material's colour property
    };
    static bool Read(const Target& t, glm::vec4& out);
    static void Write(const Target& t, const glm::vec4& color);

    std::vector<Target> mTargets;
};

}  // namespace gs
