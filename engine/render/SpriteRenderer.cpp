/*
 * Places a sprite in the world and turns it into textured quads for a draw list. WorldCorners
 * builds the quad from size, pivot, flips and transform; worldBounds and DrawWorld both start from
 * it. DrawWorld then maps the corners to the screen, skips quads outside the viewport, and emits
 * either one quad or up to nine for a bordered sprite in Sliced mode. Outside that mode it may
 * swap in the picture from composedTexture, which is cached until its inputs change.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialCompositor.h"

#include <algorithm>

namespace engine {

namespace {

// Tests the box around the four corners, so a rotated quad near a viewport corner may pass
// although none of it shows. Touching an edge counts as on screen.
bool OffScreen(const Vec2 (&screen)[4], const Rect& viewport) {
    float minX = screen[0].x, maxX = screen[0].x, minY = screen[0].y, maxY = screen[0].y;
    for (const Vec2& p : screen) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX < viewport.x || minX > viewport.xMax() || maxY < viewport.y ||
           minY > viewport.yMax();
}

// Splits [0, length] at the two borders, shrinking them when they do not fit.
void Cuts(float length, float lo, float hi, float out[4]) {
    // With length 10 and borders 8 and 12, the sum 20 is scaled down to 4 and 6, giving cuts 0, 4,
    // 4, 10: the middle part is empty and the borders keep their proportion.
    float sum = lo + hi;
    if (sum > length && sum > 0) {
        lo = lo * length / sum;
        hi = hi * length / sum;
    }
    out[0] = 0;
    out[1] = lo;
    out[2] = length - hi;
    out[3] = length;
}

}  // namespace

Vec2 SpriteRenderer::size() const {
    // One positive axis is enough to use the set size as it stands; with neither, Sliced falls
    // back to the sprite's bounds.
    if (drawMode_ == SpriteDrawMode::Sliced && (size_.x > 0 || size_.y > 0)) {
        return size_;
    }
    return sprite_ ? sprite_->bounds() : Vec2{};
}

bool SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    if (!sprite_) {
        return false;
    }
    Vec2 s = size();
    float x0 = -sprite_->pivot.x * s.x;
    float y0 = -sprite_->pivot.y * s.y;
    Vec2 local[4] = {{x0, y0}, {x0 + s.x, y0}, {x0 + s.x, y0 + s.y}, {x0, y0 + s.y}};
    Affine2 m = transform()->LocalToWorld();
    for (int i = 0; i < 4; ++i) {
        // The pivot is the local origin, so negating a coordinate mirrors about the pivot: with
        // pivot 0 and width 2, the span 0..2 becomes -2..0.
        Vec2 p = local[i];
        p.x = flipX_ ? -p.x : p.x;
        p.y = flipY_ ? -p.y : p.y;
        out[i] = m.Apply(p);
    }
    return true;
}

Rect SpriteRenderer::worldBounds() const {
    Vec2 c[4];
    if (!WorldCorners(c)) {
        return {};
    }
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Material& SpriteRenderer::material() {
    if (material_ == nullptr) {
        material_ = std::make_unique<Material>();
    }
    return *material_;
}

const TexturePtr& SpriteRenderer::composedTexture() {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const TexturePtr kNone;
    if (material_ == nullptr || !sprite_ || !sprite_->texture ||
        !MaterialCompositor::Composes(*material_)) {
        composed_.reset();
        return kNone;
    }
    // Bakes again when the material, the sprite or the texture's pixels have changed. Holding
    // composedSprite_ keeps the old sprite alive, so a new one cannot appear at the same address
    // and pass for it.
    if (!composed_ || composedRevision_ != material_->revision() || composedSprite_ != sprite_ ||
        composedTextureRevision_ != sprite_->texture->revision()) {
        composed_ = MaterialCompositor::Compose(*sprite_, *material_);
        composedRevision_ = material_->revision();
        composedSprite_ = sprite_;
        composedTextureRevision_ = sprite_->texture->revision();
        ++compositions_;
    }
    return composed_;
}

bool SpriteRenderer::IsRenderVisible() const {
    return sprite_ && sprite_->texture && color_.a > 0;
}

void SpriteRenderer::DrawWorld(const RenderView& view, DrawList& out) {
    Vec2 world[4];
    if (!WorldCorners(world)) {
        return;
    }
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = view.worldToScreen.Apply(world[i]);
    }
    if (OffScreen(screen, view.viewport)) {
        return;
    }
    const Texture* tex = sprite_->texture.get();
    Rect uv = sprite_->uv();
    // A baked picture holds just the sprite's rectangle, hence the full uv range. Sliced mode
    // keeps the page texture because its uvs below are worked out from rect.
    if (drawMode_ != SpriteDrawMode::Sliced) {
        if (const TexturePtr& baked = composedTexture()) {
            tex = baked.get();
            uv = {0, 0, 1, 1};
        }
    }
    auto emit = [&](const Vec2(&corners)[4], Rect quadUv) {
        if (grey_) {
            out.AddSeparateQuad(tex, corners, quadUv, color_, blend_).grey = true;
        } else {
            out.AddQuad(tex, corners, quadUv, color_, blend_);
        }
    };
    if (drawMode_ != SpriteDrawMode::Sliced || !sprite_->HasBorder()) {
        emit(screen, uv);
        return;
    }
    // 9-slice: borders keep their world size (pixels / pixelsPerUnit).
    Vec2 s = size();
    float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 1.0f;
    // xs and ys are world distances from the quad's bottom left; us and vs are the matching
    // texture fractions. For a 64-pixel rect at x 0 with borders of 16, 100 pixels per unit, width
    // 2 and a texture 128 wide, xs is 0, 0.16, 1.84, 2 and us is 0, 0.125, 0.375, 0.5.
    float xs[4], ys[4];
    Cuts(s.x, sprite_->borderLeft / ppu, sprite_->borderRight / ppu, xs);
    Cuts(s.y, sprite_->borderBottom / ppu, sprite_->borderTop / ppu, ys);
    float tw = static_cast<float>(std::max(tex->width(), 1));
    float th = static_cast<float>(std::max(tex->height(), 1));
    const Rect& r = sprite_->rect;
    float us[4] = {r.x / tw, (r.x + sprite_->borderLeft) / tw,
                   (r.xMax() - sprite_->borderRight) / tw, r.xMax() / tw};
    float vs[4] = {r.y / th, (r.y + sprite_->borderBottom) / th,
                   (r.yMax() - sprite_->borderTop) / th, r.yMax() / th};
    // Applied right to left: local to world, then world to screen. The pivot and flip steps must
    // match WorldCorners, whose quad was used for the viewport test.
    Affine2 m = view.worldToScreen * transform()->LocalToWorld();
    float x0 = -sprite_->pivot.x * s.x;
    float y0 = -sprite_->pivot.y * s.y;
    auto map = [&](float x, float y) {
        Vec2 p{x0 + x, y0 + y};
        p.x = flipX_ ? -p.x : p.x;
        p.y = flipY_ ? -p.y : p.y;
        return m.Apply(p);
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a zero border or a middle that Cuts has
            // squeezed away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) {
                continue;
            }
            Vec2 c[4] = {map(xs[i], ys[j]), map(xs[i + 1], ys[j]), map(xs[i + 1], ys[j + 1]),
                         map(xs[i], ys[j + 1])};
            emit(c, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
    }
}

}  // namespace engine
