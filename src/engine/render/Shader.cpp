/*
 * Keeps one shader per name in a static map, so equal names give the same pointer.
 */
#include "engine/render/Shader.h"

#include <map>

namespace gs {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    auto& s = shaders[name];
    if (!s) s = std::make_shared<Shader>(name);
    return s;
}

}  // namespace gs
