#include "ui/GameUtils.h"

#include "shell/ScriptCipher.h"

namespace gs {

std::string GameUtils::DecryptBytes(std::string_view bytes) { return ScriptCipher::Decrypt(bytes); }
std::string GameUtils::DecryptText(std::string_view decryptString) { return ScriptCipher::Decrypt(decryptString); }

}  // namespace gs
