#pragma once
// Document fields of the effect components that hold an enumeration: its
// number, or its value name as the facility names it.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonFields.h"

namespace gs {

// `fromName` maps a name to the value (nullopt: unknown); numbers run from
// 0 to `last`.
template <class E, class FromName>
bool ReadNamedEnumField(const nlohmann::json& fields, const char* name, E& out, int last, FromName fromName) {
    if (fields.is_object()) {
        auto it = fields.find(name);
        if (it != fields.end() && it->is_string()) {
            std::optional<E> v = fromName(it->template get<std::string>());
            if (!v) throw SceneDocumentError(std::string("field '") + name + "' names no value: " + it->template get<std::string>());
            out = *v;
            return true;
        }
    }
    return ReadEnumField(fields, name, out, last);
}

}  // namespace gs
