#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace game::Orvo {

// The parameters a piece's material receives: where the piece, its mask and
// its overlay lie in their textures.
class PuzzleMaterial {
public:
    static engine::Vec4 AtlasPos(const engine::Rect& rect) {
        return {rect.x, rect.y, rect.width, rect.height};
    }
    // A missing mask or overlay leaves its parameters unset.
    static void Set(engine::Material& material, const engine::Sprite& piece,
                    const engine::Sprite* mask, const engine::Sprite* overlay) {
        material.SetVector("_MainTexAtlasPos", AtlasPos(piece.rect));
        if (mask != nullptr) {
            material.SetTexture("_MaskTex", mask->texture);
            material.SetVector("_MaskTexAtlasPos", AtlasPos(mask->rect));
        }
        if (overlay != nullptr) {
            material.SetTexture("_OverlayTex", overlay->texture);
            material.SetVector("_OverlayTexAtlasPos", AtlasPos(overlay->rect));
        }
    }
};

}  // namespace game::Orvo
