#pragma once
// Stateless helpers scripts call by name. This file holds the script text
// decryption; the coordinate, touch and visual helpers join it as the UI
// widgets arrive.
#include <string>
#include <string_view>

namespace gs {

class GameUtils {
public:
    // Base64 text (as bytes) to the deciphered bytes. Throws CipherError.
    static std::string DecryptBytes(std::string_view bytes);
    // Base64 text to the deciphered text. Throws CipherError.
    static std::string DecryptText(std::string_view decryptString);
};

}  // namespace gs
