/*
 * Stores parameters in one map per kind, so the same name can hold a vector and a number at once.
 * Setters write through Put and then raise the revision, even when the value is unchanged. Getters
 * look up without inserting and return a fallback or null for a missing name.
 */
#include "engine/render/Material.h"

#include <cmath>

namespace engine {

namespace {

// The maps compare a string_view directly, so a std::string is built just for a new name; an
// existing entry is overwritten in place.
template <typename Map, typename Value>
void Put(Map& map, std::string_view name, Value value) {
    auto it = map.find(name);
    if (it == map.end()) {
        map.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

template <typename Map>
bool Contains(const Map& map, std::string_view name) {
    return map.find(name) != map.end();
}

}  // namespace

void Material::SetVector(std::string_view name, Vec4 value) {
    Put(vectors_, name, value);
    ++revision_;
}

void Material::SetVectorArray(std::string_view name, std::vector<Vec4> values) {
    Put(vectorArrays_, name, std::move(values));
    ++revision_;
}

void Material::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
    ++revision_;
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
    Put(textures_, name, std::move(texture));
    ++revision_;
}

bool Material::HasVector(std::string_view name) const {
    return Contains(vectors_, name);
}

bool Material::HasVectorArray(std::string_view name) const {
    return Contains(vectorArrays_, name);
}

bool Material::HasFloat(std::string_view name) const {
    return Contains(floats_, name);
}

// A name set to a null texture counts as absent here, though empty() still sees its entry.
bool Material::HasTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && it->second != nullptr;
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

// The pointer leads into the map, so a later SetVectorArray of that name changes the vector it
// points to.
const std::vector<Vec4>* Material::GetVectorArray(std::string_view name) const {
    auto it = vectorArrays_.find(name);
    return it == vectorArrays_.end() ? nullptr : &it->second;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

// Reads the map that SetInt fills through SetFloat and rounds to nearest, so 2.6 gives 3 where a
// cast would give 2.
int Material::GetInt(std::string_view name, int fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : static_cast<int>(std::lround(it->second));
}

TexturePtr Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::empty() const {
    return vectors_.empty() && vectorArrays_.empty() && floats_.empty() && textures_.empty();
}

}  // namespace engine
