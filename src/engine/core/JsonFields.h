/*
 * Reads single named fields out of a JSON object into typed variables. ReadField picks the check
 * and the conversion from the type of `out` at compile time. The enum readers use it for numbers
 * and add a range check, and the named forms try a string first. Each reader returns true only
 * when it has set `out`, so the value a caller puts there beforehand serves as the default.
 */
#pragma once
// Reading component fields from scene and template documents. A field that is
// absent leaves the value as it is; a field of the wrong shape throws
// SceneDocumentError naming it.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gs {

class SceneDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Requires exactly N elements, so a vec3 refuses both [1, 2] and [1, 2, 3, 4].
template <int N>
bool ReadVec(const nlohmann::json& v, const char* name, glm::vec<N, float>& out) {
    if (!v.is_array() || v.size() != static_cast<std::size_t>(N))
        throw SceneDocumentError(std::string("field '") + name + "' must be an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number())
            throw SceneDocumentError(std::string("field '") + name + "' must hold numbers");
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}
}  // namespace detail

template <class T>
bool ReadField(const nlohmann::json& fields, const char* name, T& out) {
    // Anything but an object counts as having no fields, without an error.
    if (!fields.is_object()) return false;
    auto it = fields.find(name);
    // An explicit null is treated like an absent field.
    if (it == fields.end() || it->is_null()) return false;
    if constexpr (std::is_same_v<T, glm::vec2>) {
        return detail::ReadVec<2>(*it, name, out);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return detail::ReadVec<3>(*it, name, out);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return detail::ReadVec<4>(*it, name, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool is an arithmetic type too, so its branch has to come before that one; otherwise
        // true would be refused as not a number.
        if (!it->is_boolean()) throw SceneDocumentError(std::string("field '") + name + "' must be true or false");
        out = it->template get<bool>();
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!it->is_number()) throw SceneDocumentError(std::string("field '") + name + "' must be a number");
        if constexpr (std::is_integral_v<T>) {
            // Converting an out-of-range number to an integer is undefined.
            double d = it->template get<double>();
            // The negated form also refuses NaN. For a 32-bit int, 3000000000 exceeds 2147483647
            // and throws, while 2.7 passes and is cut to 2 below; for an unsigned type the lower
            // bound is 0, so -1 throws.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                throw SceneDocumentError(std::string("field '") + name + "' is out of range");
        }
        out = it->template get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw SceneDocumentError(std::string("field '") + name + "' must be a string");
        out = it->template get<std::string>();
        return true;
    } else {
        // The condition depends on T, so the assertion fires only when this branch is
        // instantiated.
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

// An enum stored as its number, 0 to `last`.
template <class E>
bool ReadEnumField(const nlohmann::json& fields, const char* name, E& out, int last) {
    // Read through an int so that the number is checked before it is cast to E.
    int v = static_cast<int>(out);
    if (!ReadField(fields, name, v)) return false;
    // With `last` 2, the numbers 0 to 2 pass and 3 throws, leaving `out` as it was.
    if (v < 0 || v > last) throw SceneDocumentError(std::string("field '") + name + "' is out of range");
    out = static_cast<E>(v);
    return true;
}

// An enum stored as its number, 0 to `last`, or as its value name;
// `fromName` maps a name to the value (nullopt: unknown).
template <class E, class FromName>
bool ReadNamedEnumField(const nlohmann::json& fields, const char* name, E& out, int last, FromName fromName) {
    if (fields.is_object()) {
        auto it = fields.find(name);
        // Only a string is looked up by name; an absent field, a null or a number falls through to
        // ReadEnumField, which also throws for the other shapes.
        if (it != fields.end() && it->is_string()) {
            const auto& text = it->template get_ref<const std::string&>();
            std::optional<E> v = fromName(std::string_view(text));
            if (!v) throw SceneDocumentError(std::string("field '") + name + "' names no value: " + text);
            out = *v;
            return true;
        }
    }
    return ReadEnumField(fields, name, out, last);
}

// The same where value i is named `names[i]`.
template <class E>
bool ReadNamedEnumField(const nlohmann::json& fields, const char* name, E& out,
                        std::initializer_list<std::string_view> names) {
    // A name's position is its value: with the names a, b and c, the text b gives 1 and the
    // highest number accepted is 2.
    auto fromName = [names](std::string_view text) -> std::optional<E> {
        int i = 0;
        for (std::string_view n : names) {
            if (n == text) return static_cast<E>(i);
            ++i;
        }
        return std::nullopt;
    };
    return ReadNamedEnumField(fields, name, out, static_cast<int>(names.size()) - 1, fromName);
}

}  // namespace gs
