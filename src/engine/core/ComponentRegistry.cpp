#include "engine/core/ComponentRegistry.h"

#include <map>

namespace gs {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
    return table;
}
}  // namespace

void ComponentRegistry::Register(std::string typeName, Factory factory) { Table()[std::move(typeName)] = std::move(factory); }

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Table().find(typeName) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace gs
