#pragma once

#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace game::Orvo {

// The puzzle art shipped with the game, under "Puzzles/" of the built-in
// assets: atlases of masks, and the mask and normal textures of the older
// piece material.
class PuzzleResources {
public:
    static constexpr const char* FOLDER = "Puzzles";

    // "Puzzles/<name>.atlas.json" and its pages; null (logged) when missing.
    static std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const std::string& name);
    // "Puzzles/<path>.png"; null (logged) when missing.
    static engine::TexturePtr LoadTexture(const std::string& path);
    // The older material's textures of a mask: "masks/<mask>_d" and "normals/<mask>_n".
    static std::string MaskTexturePath(const std::string& mask) { return "masks/" + mask + "_d"; }
    static std::string NormalMapPath(const std::string& mask) { return "normals/" + mask + "_n"; }
};

}  // namespace game::Orvo
