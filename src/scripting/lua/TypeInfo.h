#pragma once
// TypeInfo: what the runtime knows of one bound C++ type, independent of any
// Lua state: its script name, its bases (with the pointer adjustment to each)
// and how to destroy a value of it. Per-state metatables are found in the
// registry under the TypeInfo's address.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace gs::lua {

struct TypeInfo {
    struct Base {
        TypeInfo* type;
        void* (*up)(void*);  // pointer to this type -> pointer to the base
    };

    std::string name;                      // "Authc.Octets"; the C++ name until bound
    const std::type_info* cppType = nullptr;
    std::vector<Base> bases;
    bool isObject = false;                 // derives from gs::Object: pushed as a weak handle
    void* (*fromObject)(gs::Object*) = nullptr;  // checked downcast, engine objects only
    void (*destroy)(void*) = nullptr;      // in-place destructor of a value

    // `p` (pointing at an object of this type) as a `target`, or nullptr when
    // target is neither this type nor one of its declared bases.
    void* CastTo(void* p, const TypeInfo& target) const;
    bool DerivesFrom(const TypeInfo& target) const;
};

namespace detail {
// Process-wide lookup from the dynamic C++ type of an engine object to its
// bound TypeInfo, so a GameObject pushed as gs::Object* shows as GameObject.
void RegisterDynamicType(TypeInfo& info);
TypeInfo* FindDynamicType(const std::type_info& type);

template <class T>
TypeInfo MakeTypeInfo() {
    TypeInfo info;
    info.name = typeid(T).name();
    info.cppType = &typeid(T);
    if constexpr (std::is_base_of_v<gs::Object, T>) {
        info.isObject = true;
        info.fromObject = [](gs::Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    if constexpr (std::is_destructible_v<T>) {
        info.destroy = [](void* p) { static_cast<T*>(p)->~T(); };
    }
    return info;
}
}  // namespace detail

// The one TypeInfo of T (cv-qualifiers ignored).
template <class T>
TypeInfo& TypeOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (!std::is_same_v<U, T>) {
        return TypeOf<U>();
    } else {
        static TypeInfo info = detail::MakeTypeInfo<U>();
        return info;
    }
}

}  // namespace gs::lua
