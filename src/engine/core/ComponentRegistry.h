#pragma once
// Component types that scene and template documents may name, by type name
// (the type's kTypeName). Each subsystem registers its components at start
// (one explicit list). One name stands for one type: registering another type
// under a taken name is a logic error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace gs {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    template <class T>
    static void Register() {
        static_assert(T::kTypeName != std::string_view("Component"), "a registered component names itself in kTypeName");
        Register(std::string(T::kTypeName), typeid(T), [] { return std::make_shared<T>(); });
    }
    // A second name documents may use for T (which still names itself
    // T::kTypeName).
    template <class T>
    static void RegisterAlias(std::string alias) {
        Register<T>();
        Register(std::move(alias), typeid(T), [] { return std::make_shared<T>(); }, true);
    }
    // A new component of the named type, or nullptr when the type is unknown.
    static std::shared_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    static std::vector<std::string> Names();
    // Names registered by RegisterAlias.
    static std::vector<std::string> Aliases();

private:
    static void Register(std::string typeName, std::type_index type, Factory factory, bool alias = false);
};

}  // namespace gs
