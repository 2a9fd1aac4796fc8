/*
 * Writes the shared fade amount into the alpha of the character's render controller. Start finds
 * the controller, and SetFaded, SetColor and Update then all go through Write, which pairs a
 * colour with the current _faded.
 */
#include "effects/Live2dFadeBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rig/CubismRenderController.h"

namespace gs {

void Live2dFadeBehaviour::Start() {
    _crc = gameObject()->GetComponent<CubismRenderController>();
}

CubismRenderController* Live2dFadeBehaviour::crc() const { return _crc.Get(); }

void Live2dFadeBehaviour::Write(const glm::vec3& rgb) {
    if (auto* c = crc()) c->FadeColor = glm::vec4(rgb, _faded);
}

void Live2dFadeBehaviour::SetFaded(float faded) {
    Hold(faded);
    // Passes the controller's present red, green and blue back in, so only the alpha changes.
    if (auto* c = crc()) Write(glm::vec3(c->FadeColor));
}

void Live2dFadeBehaviour::SetColor(const glm::vec4& color) {
    _color = color;
    Write(glm::vec3(color));
}

void Live2dFadeBehaviour::Update() {
    CubismRenderController* c = crc();
    if (!c) return;
    if (Advance(Time::deltaTime())) Write(glm::vec3(c->FadeColor));
}

}  // namespace gs
