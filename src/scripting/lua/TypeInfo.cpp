/*
 * Converts object pointers between bound types by walking their declared bases depth first, and
 * keeps the process-wide map that leads from an engine object's dynamic C++ type to its TypeInfo.
 * Types are told apart by TypeInfo address, so a copy of a TypeInfo would count as another type.
 */
#include "scripting/lua/TypeInfo.h"

#include <typeindex>
#include <unordered_map>

namespace gs::lua {

void* TypeInfo::CastTo(void* p, const TypeInfo& target) const {
    if (!p) return nullptr;
    if (this == &target) return p;
    for (const Base& b : bases) {
        if (void* q = b.type->CastTo(b.up(p), target)) return q;
    }
    return nullptr;
}

bool TypeInfo::DerivesFrom(const TypeInfo& target) const {
    if (this == &target) return true;
    for (const Base& b : bases)
        if (b.type->DerivesFrom(target)) return true;
    return false;
}

namespace detail {

namespace {
std::unordered_map<std::type_index, TypeInfo*>& DynamicTypes() {
    static std::unordered_map<std::type_index, TypeInfo*> map;
    return map;
}
}  // namespace

void RegisterDynamicType(TypeInfo& info) {
    // Value types never enter the map; registering an engine type again overwrites its entry.
    if (info.cppType && info.isObject) DynamicTypes()[std::type_index(*info.cppType)] = &info;
}

TypeInfo* FindDynamicType(const std::type_info& type) {
    auto& map = DynamicTypes();
    auto it = map.find(std::type_index(type));
    return it == map.end() ? nullptr : it->second;
}

}  // namespace detail
}  // namespace gs::lua
