#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named parameters a renderer hands to its drawing: vectors, vector lists,
// numbers and textures. There are no shaders; MaterialCompositor reads the
// names it knows and bakes them into a texture on the CPU.
class Material {
public:
    void SetVector(std::string_view name, Vec4 value);
    void SetVectorArray(std::string_view name, std::vector<Vec4> values);
    void SetFloat(std::string_view name, float value);
    // Stored as a number, as shader integers are.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetTexture(std::string_view name, TexturePtr texture);

    bool HasVector(std::string_view name) const;
    bool HasVectorArray(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    const std::vector<Vec4>* GetVectorArray(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    TexturePtr GetTexture(std::string_view name) const;

    bool empty() const;
    // Bumped by every change, so a baked copy knows when it is stale.
    uint64_t revision() const { return revision_; }

private:
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, std::vector<Vec4>, std::less<>> vectorArrays_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    uint64_t revision_ = 0;
};

}  // namespace engine
