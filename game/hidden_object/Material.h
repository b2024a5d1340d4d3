#pragma once

#include <map>
#include <memory>
#include <string>

namespace game {

// What a sprite is drawn with beyond its picture. The renderer has no shaders,
// so a material is a named set of values that the game's own drawing reads: the
// shine sweep of a taken or hinted item, the light of a flashlight picture.
class Material {
public:
    static constexpr const char* DefaultShader = "Sprites/Default";
    static constexpr const char* ShinyShader = "Sprites/ItemShiny";
    static constexpr const char* LightShader = "Sprites/Lit";

    Material() = default;
    Material(std::string name, std::string shader)
        : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader = DefaultShader;

    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    bool HasProperty(const std::string& property) const { return floats.count(property) != 0; }

    // A new material with the same values (each renderer gets its own copy).
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    // The built-in materials by path ("Materials/ItemShinyMaterial"); null for
    // an unknown path.
    static std::shared_ptr<Material> Load(const std::string& path);
    // A new material of a shader with its default values.
    static std::shared_ptr<Material> WithShader(const std::string& shader);

    std::map<std::string, float> floats;
};

}  // namespace game
