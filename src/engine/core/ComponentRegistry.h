#pragma once
// Component types that scene and template documents may name, by type name.
// Each subsystem registers its components at start (one explicit list).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    static void Register(std::string typeName, Factory factory);
    template <class T>
    static void Register(std::string typeName) {
        Register(std::move(typeName), [] { return std::make_shared<T>(); });
    }
    // A new component of the named type, or nullptr when the type is unknown.
    static std::shared_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    static std::vector<std::string> Names();
};

}  // namespace gs
