#include "ui/GameUtils.h"

#include "engine/input/Input.h"
#include "shell/ScriptCipher.h"

namespace gs {

std::string GameUtils::DecryptBytes(std::string_view bytes) { return ScriptCipher::Decrypt(bytes); }
std::string GameUtils::DecryptText(std::string_view decryptString) { return ScriptCipher::Decrypt(decryptString); }

bool GameUtils::HasEscapeTouchDown() { return Input::GetKeyDown(KeyCode::Escape); }
bool GameUtils::HasMultipleTouchDown() { return Input::touchCount() > 1; }
bool GameUtils::HasTouchDown() { return Input::GetMouseButton(0) || Input::touchCount() > 0; }

glm::vec3 GameUtils::GetTouchPos() {
    if (Input::GetMouseButton(0)) return Input::mousePosition();
    if (Input::touchCount() > 0) return glm::vec3(Input::GetTouch(0).position, 0.0f);
    return glm::vec3(0.0f);
}

}  // namespace gs
