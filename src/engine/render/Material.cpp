/*
 * Keeps a material's values in one map per kind, keyed by property name. Getters look a name up
 * and fall back to a default without storing it, so reading never creates a property. Setters
 * store the value and raise mVersion, which lets a holder of a copy notice changes. FromDocument
 * builds a material from JSON mostly through those same setters and throws on the first malformed
 * member.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

namespace {
glm::vec4 DefaultColor(std::string_view name) {
    if (name == "_Color") return glm::vec4(1.0f);
    if (name == "_TintColor") return glm::vec4(0.5f);
    return glm::vec4(0.0f);
}

// Uses find because operator[] would insert the missing name, after which HasProperty would report
// it as set.
template <class Map, class V>
V Lookup(const Map& m, const std::string& name, V fallback) {
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}

// Each member of an object-valued field, read with `read`.
template <class F>
void EachMember(const nlohmann::json& value, const char* field, F&& read) {
    auto it = value.find(field);
    // A missing or null member counts as having no entries.
    if (it == value.end() || it->is_null()) return;
    if (!it->is_object()) throw SceneDocumentError(std::string("material field '") + field + "' must be an object");
    for (const auto& [name, v] : it->items()) read(name, v);
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : Object("Material"), mShader(std::move(shader)) {
    // A null shader, including a failed lookup by name, falls back to Standard.
    if (!mShader) mShader = Shader::Find("Standard");
}

// mVersion is left out and starts at 0, so a copy's version can't be compared with its source's.
// The texture slots are copied, but both materials point to the same Texture2D objects.
Material::Material(const Material& source)
    : Object(source.GetName()),
      mShader(source.mShader),
      mFloats(source.mFloats),
      mColors(source.mColors),
      mVectors(source.mVectors),
      mTextures(source.mTextures),
      mKeywords(source.mKeywords),
      mRenderQueue(source.mRenderQueue) {}

std::shared_ptr<Material> Material::FromDocument(const nlohmann::json& value, const ObjectResolver& refs) {
    if (!value.is_object()) throw SceneDocumentError("a material must be a JSON object");
    // A document that names no shader gets this one; the constructor's Standard fallback applies
    // only when the lookup gives null.
    std::string shader = "UI/Default";
    ReadField(value, "shader", shader);
    auto m = std::make_shared<Material>(shader);
    std::string name;
    if (ReadField(value, "name", name)) m->SetName(name);
    // Written straight to the member, so unlike SetRenderQueue it doesn't raise the version.
    ReadField(value, "renderQueue", m->mRenderQueue);
    EachMember(value, "floats", [&](const std::string& k, const nlohmann::json& v) {
        if (!v.is_number()) throw SceneDocumentError("material float '" + k + "' must be a number");
        m->SetFloat(k, v.get<float>());
    });
    auto vec4 = [](const std::string& k, const nlohmann::json& v) {
        glm::vec4 out;
        detail::ReadVec<4>(v, k.c_str(), out);
        return out;
    };
    EachMember(value, "colors", [&](const std::string& k, const nlohmann::json& v) { m->SetColor(k, vec4(k, v)); });
    EachMember(value, "vectors", [&](const std::string& k, const nlohmann::json& v) { m->SetVector(k, vec4(k, v)); });
    EachMember(value, "textures", [&](const std::string& k, const nlohmann::json& v) {
        if (!v.is_object()) throw SceneDocumentError("material texture '" + k + "' must be an object");
        // An entry may give only a scale or an offset; its slot then exists with a null texture.
        if (auto t = v.find("texture"); t != v.end()) m->SetTexture(k, refs.ResolveAssetAs<Texture2D>(*t, "texture"));
        // The locals start from the current values, and a setter runs only for a member that was
        // read, so an empty entry creates no slot.
        glm::vec2 scale = m->GetTextureScale(k), offset = m->GetTextureOffset(k);
        if (ReadField(v, "scale", scale)) m->SetTextureScale(k, scale);
        if (ReadField(v, "offset", offset)) m->SetTextureOffset(k, offset);
    });
    if (auto kw = value.find("keywords"); kw != value.end() && !kw->is_null()) {
        if (!kw->is_array()) throw SceneDocumentError("material field 'keywords' must be an array of names");
        for (const auto& k : *kw) {
            if (!k.is_string()) throw SceneDocumentError("material field 'keywords' must be an array of names");
            // EnableKeyword drops repeats: ["A", "B", "A"] leaves A, B.
            m->EnableKeyword(k.get<std::string>());
        }
    }
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    mShader = std::move(shader);
    ++mVersion;
}

void Material::SetRenderQueue(int queue) {
    mRenderQueue = queue;
    ++mVersion;
}

bool Material::HasProperty(const std::string& name) const {
    // A texture name counts as soon as its slot exists, even if only its scale was set or its
    // texture is null.
    return mFloats.count(name) || mColors.count(name) || mVectors.count(name) || mTextures.count(name);
}

float Material::GetFloat(const std::string& name) const { return Lookup(mFloats, name, 0.0f); }
void Material::SetFloat(const std::string& name, float value) {
    mFloats[name] = value;
    ++mVersion;
}
// Colours and vectors live in separate maps, so a value stored with SetColor isn't found by
// GetVector.
glm::vec4 Material::GetColor(const std::string& name) const { return Lookup(mColors, name, DefaultColor(name)); }
void Material::SetColor(const std::string& name, const glm::vec4& value) {
    mColors[name] = value;
    ++mVersion;
}
glm::vec4 Material::GetVector(const std::string& name) const { return Lookup(mVectors, name, glm::vec4(0.0f)); }
void Material::SetVector(const std::string& name, const glm::vec4& value) {
    mVectors[name] = value;
    ++mVersion;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
    auto it = mTextures.find(name);
    return it == mTextures.end() ? nullptr : it->second.texture;
}
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
    // operator[] creates the slot with scale (1, 1) and offset (0, 0) when it is new; an existing
    // slot keeps its scale and offset when the texture is replaced.
    mTextures[name].texture = std::move(texture);
    ++mVersion;
}
glm::vec2 Material::GetTextureScale(const std::string& name) const {
    auto it = mTextures.find(name);
    return it == mTextures.end() ? glm::vec2(1.0f) : it->second.scale;
}
void Material::SetTextureScale(const std::string& name, glm::vec2 scale) {
    mTextures[name].scale = scale;
    ++mVersion;
}
glm::vec2 Material::GetTextureOffset(const std::string& name) const {
    auto it = mTextures.find(name);
    return it == mTextures.end() ? glm::vec2(0.0f) : it->second.offset;
}
void Material::SetTextureOffset(const std::string& name, glm::vec2 offset) {
    mTextures[name].offset = offset;
    ++mVersion;
}

void Material::EnableKeyword(const std::string& keyword) {
    // Keeps mKeywords free of duplicates and leaves the version alone when nothing changes.
    if (IsKeywordEnabled(keyword)) return;
    mKeywords.push_back(keyword);
    ++mVersion;
}
void Material::DisableKeyword(const std::string& keyword) {
    if (std::erase(mKeywords, keyword) > 0) ++mVersion;
}
bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(mKeywords.begin(), mKeywords.end(), keyword) != mKeywords.end();
}
void Material::SetShaderKeywords(std::vector<std::string> keywords) {
    mKeywords.clear();
    // Raised here so that clearing counts even when the new list is empty. Each distinct keyword
    // then adds one more: {"A", "A"} raises the version by 2 in all.
    ++mVersion;
    for (auto& k : keywords) EnableKeyword(k);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Copying onto itself changes nothing, so the version must not move.
    if (&other == this) return;
    mFloats = other.mFloats;
    mColors = other.mColors;
    mVectors = other.mVectors;
    mTextures = other.mTextures;
    mKeywords = other.mKeywords;
    mRenderQueue = other.mRenderQueue;
    ++mVersion;
}

}  // namespace gs
