#pragma once
// A material: a shader and the values it draws with, kept by property name
// (floats, colours, vectors, textures with their scale and offset) and the
// shader keywords that are on. A copy (Material(const Material&)) is a new
// material with the same shader, values and keywords; changing one never
// changes the other.
//
// Reading a property nobody set gives its default: 0 for floats, vectors
// and most colours; white for "_Color"; mid grey at half alpha for
// "_TintColor"; scale (1, 1) and offset (0, 0) for a texture.
#include <nlohmann/json_fwd.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/render/Shader.h"

namespace gs {

class ObjectResolver;

class Material : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    explicit Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}
    // A copy of `source` (a new object of the same name).
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    static constexpr std::string_view kTypeName = "Material";
    std::string_view TypeName() const override { return kTypeName; }

    // From a document value: {"name", "shader", "floats": {name: n},
    // "colors": {name: [r, g, b, a]}, "vectors": {name: [x, y, z, w]},
    // "textures": {name: {"texture": asset ref, "scale": [x, y],
    // "offset": [x, y]}}, "keywords": [names], "renderQueue": n}; every
    // member optional. Throws SceneDocumentError naming what is wrong.
    static std::shared_ptr<Material> FromDocument(const nlohmann::json& value, const ObjectResolver& refs);

    const std::shared_ptr<Shader>& shader() const { return mShader; }
    // nullptr keeps the shader.
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    glm::vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& value);
    glm::vec4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const glm::vec4& value);
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
    glm::vec2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, glm::vec2 scale);
    glm::vec2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, glm::vec2 offset);

    // "_Color" and "_MainTex".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // The keywords that are on, in the order they were first enabled.
    const std::vector<std::string>& shaderKeywords() const { return mKeywords; }
    void SetShaderKeywords(std::vector<std::string> keywords);

    // Takes every value and keyword of `other` (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // -1: the shader's own queue.
    int renderQueue() const { return mRenderQueue; }
    void SetRenderQueue(int queue);

    // Counts the changes made to this material (shader, values, keywords,
    // queue), so that a holder of a copy knows when to copy again.
    std::uint64_t version() const { return mVersion; }

    // Every property name set, by kind (for drawing and inspection).
    const std::map<std::string, float, std::less<>>& floats() const { return mFloats; }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return mColors; }
    const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return mVectors; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
    };

    std::shared_ptr<Shader> mShader;
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, glm::vec4, std::less<>> mColors;
    std::map<std::string, glm::vec4, std::less<>> mVectors;
    std::map<std::string, TextureSlot, std::less<>> mTextures;
    std::vector<std::string> mKeywords;
    int mRenderQueue = -1;
    std::uint64_t mVersion = 0;
};

}  // namespace gs
