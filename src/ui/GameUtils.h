#pragma once
// Stateless helpers scripts call by name. This file holds the script text
// decryption and the raw input tests; the coordinate and visual helpers
// join it as the UI widgets arrive.
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace gs {

class GameUtils {
public:
    // Base64 text (as bytes) to the deciphered bytes. Throws CipherError.
    static std::string DecryptBytes(std::string_view bytes);
    // Base64 text to the deciphered text. Throws CipherError.
    static std::string DecryptText(std::string_view decryptString);

    // Raw input of this frame, screen pixels from the bottom left.
    // The back key (escape on desktops) went down in this frame.
    static bool HasEscapeTouchDown();
    // More than one touch.
    static bool HasMultipleTouchDown();
    // The primary mouse button is held, or there is at least one touch.
    static bool HasTouchDown();
    // The mouse position while the primary button is held, else the first
    // touch's position, else (0, 0, 0); z = 0.
    static glm::vec3 GetTouchPos();
};

}  // namespace gs
