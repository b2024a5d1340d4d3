#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// What a shader would do with a sprite's material, baked on the CPU into a
// texture of the sprite's own rectangle. The parameters it reads:
//   "_MainTexAtlasPos"  (x, y, w, h): the rectangle of the sprite's texture to
//                       show, pixels from the bottom left (the sprite's rect
//                       when unset);
//   "_MaskTex" with "_MaskTexAtlasPos": its alpha multiplies the picture's
//                       (the whole texture when no rectangle is set);
//   "_OverlayTex" with "_OverlayTexAtlasPos": blended over the picture by its
//                       alpha, inside the picture's shape;
//   "_NormalMap":       a normal map (whole texture) shaded by a fixed light
//                       from the upper left;
//   "_Lights" with "_LightsCount": warm radial spots, each (u, v, radius in
//                       pixels, 0) with u, v a fraction of the texture.
class MaterialCompositor {
public:
    // Whether the material asks for more than the plain sprite draw.
    static bool Composes(const Material& material);
    static TexturePtr Compose(const Sprite& sprite, const Material& material);
};

}  // namespace engine
