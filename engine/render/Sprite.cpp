/*
 * Divides a sprite's pixel rectangle by its texture's size, using the full 0..1 range when that
 * would divide by zero.
 */
#include "engine/render/Sprite.h"

namespace engine {

Rect Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        return {0, 0, 1, 1};
    }
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
