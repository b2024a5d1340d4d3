#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A rectangle of a texture with a pivot and a pixels-per-unit scale.
// rect is in texture pixels with origin at the texture's bottom left.
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;               // pixels
    Vec2 pivot{0.5f, 0.5f};  // fraction of rect
    float pixelsPerUnit = 100.0f;
    // 9-slice borders in pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // The shape's outline for colliders: closed paths in pixels of rect,
    // origin at its bottom left. Empty: colliders test the alpha instead.
    std::vector<std::vector<Vec2>> outline;

    Vec2 size() const { return {rect.width, rect.height}; }
    // Size in world units.
    Vec2 bounds() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates (0..1, origin bottom left) of the rect.
    Rect uv() const;
    bool HasBorder() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
