/*
 * Keeps one static table from type name to factory, which Register fills and the lookups read.
 * Registration has to come before creation, since Create knows only the names already in the
 * table.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <stdexcept>

namespace gs {

namespace {
struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
    bool alias;
};

// std::less<> lets find take a string_view without building a std::string; the ordered map makes
// the name lists come out sorted.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}
}  // namespace

void ComponentRegistry::Register(std::string typeName, std::type_index type, Factory factory, bool alias) {
    auto it = Table().find(typeName);
    // The same type may register again: RegisterAlias does so for T's own name each time.
    if (it != Table().end() && it->second.type != type)
        throw std::logic_error("two component types are registered as '" + typeName + "'");
    // Replaces the whole entry, so the last registration decides the alias flag.
    Table().insert_or_assign(std::move(typeName), Entry{type, std::move(factory), alias});
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Table().find(typeName) != Table().end(); }

std::vector<std::string> ComponentRegistry::Aliases() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Table())
        if (v.alias) out.push_back(k);
    return out;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace gs
