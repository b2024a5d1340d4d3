/*
 * Builds materials as named float sets, with defaults for the shiny shader; Load picks a shader by
 * path and renames the result.
 */
#include "game/hidden_object/Material.h"

namespace game {

// An unset property reads as 0; HasProperty tells it apart from a stored 0.
float Material::GetFloat(const std::string& property) const {
    auto it = floats.find(property);
    return it != floats.end() ? it->second : 0.0f;
}

std::shared_ptr<Material> Material::WithShader(const std::string& shader) {
    auto m = std::make_shared<Material>(shader, shader);
    if (shader == ShinyShader) {
        m->SetFloat("_ShineLocation", 0.0f);
        m->SetFloat("_ShineWidth", 0.1f);
        m->SetFloat("_AlphaMultiplier", 0.5f);
    }
    return m;
}

// Builds a new object per call, so changing one leaves earlier ones alone.
std::shared_ptr<Material> Material::Load(const std::string& path) {
    if (path == "Materials/ItemShinyMaterial") {
        auto m = WithShader(ShinyShader);
        m->name = "ItemShinyMaterial";
        return m;
    }
    if (path == "Materials/LightMaterial") {
        auto m = WithShader(LightShader);
        m->name = "LightMaterial";
        return m;
    }
    return nullptr;
}

}  // namespace game
