/*
 * Hit-tests a local point against either polygon paths or the alpha of a sprite's pixels. While
 * alphaShape_ is set it decides both containment and bounds and paths_ is ignored, which is why
 * changing the paths clears it.
 */
#include "engine/input/PolygonCollider2D.h"

#include <algorithm>
#include <limits>

namespace engine {

void PolygonCollider2D::SetPath(size_t index, std::vector<Vec2> points) {
    alphaShape_.reset();
    // Any gap below index is filled with empty paths, which contain nothing.
    if (index >= paths_.size()) {
        paths_.resize(index + 1);
    }
    paths_[index] = std::move(points);
}

void PolygonCollider2D::SetShapeFromSprite(const SpritePtr& sprite) {
    paths_.clear();
    alphaShape_.reset();
    // With no sprite the shape is empty: no point is inside and the bounds are a default Rect.
    if (!sprite) {
        return;
    }
    if (sprite->outline.empty()) {
        alphaShape_ = sprite;
        return;
    }
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
    // The pivot is a fraction of the rect. With pivot 0.5, width 200 and 100 pixels per unit, it
    // sits at pixel 100, so an outline x of 150 becomes 0.5 units.
    Vec2 pivot{sprite->pivot.x * sprite->rect.width, sprite->pivot.y * sprite->rect.height};
    for (const auto& path : sprite->outline) {
        std::vector<Vec2> local;
        local.reserve(path.size());
        for (Vec2 p : path) {
            local.push_back((p - pivot) / ppu);
        }
        paths_.push_back(std::move(local));
    }
}

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
    if (alphaShape_) {
        const Sprite& s = *alphaShape_;
        if (!s.texture || s.texture->width() <= 0 || s.texture->height() <= 0) {
            return false;
        }
        float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
        float px = p.x * ppu + s.pivot.x * s.rect.width;
        float py = p.y * ppu + s.pivot.y * s.rect.height;
        if (px < 0 || py < 0 || px >= s.rect.width || py >= s.rect.height) {
            return false;
        }
        int x = static_cast<int>(s.rect.x + px);
        int y = static_cast<int>(s.rect.y + py);
        if (x < 0 || y < 0 || x >= s.texture->width() || y >= s.texture->height()) {
            return false;
        }
        // y counts up from the bottom while rows count down from the top: at height 64, y 0 is row
        // 63.
        int row = s.texture->height() - 1 - y;
        return s.texture->AlphaAt(x, row) > kAlphaCutoff;
    }
    bool inside = false;
    for (const auto& path : paths_) {
        size_t n = path.size();
        if (n < 3) {
            continue;
        }
        // j trails i, so the first edge joins the last point to the first and closes the path.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2& a = path[i];
            const Vec2& b = path[j];
            // Only edges that cross the height of p count, which also rules out horizontal ones
            // and so a division by zero below. Each crossing to the right of p flips inside, and
            // the flag is shared by all paths, so a hole flips it back.
            if ((a.y > p.y) != (b.y > p.y)) {
                float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (p.x < x) {
                    inside = !inside;
                }
            }
        }
    }
    return inside;
}

Rect PolygonCollider2D::LocalBounds() const {
    if (alphaShape_) {
        const Sprite& s = *alphaShape_;
        float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
        return {-s.pivot.x * s.rect.width / ppu, -s.pivot.y * s.rect.height / ppu,
                s.rect.width / ppu, s.rect.height / ppu};
    }
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    bool any = false;
    for (const auto& path : paths_) {
        for (Vec2 v : path) {
            any = true;
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    // Without any point, the starting extremes would give a meaningless rect.
    if (!any) {
        return {};
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
