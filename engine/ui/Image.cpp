/*
 * Builds the geometry of an image in its local space. PopulateMesh settles the colour, texture
 * area and target rectangle, then hands them to the simple, sliced or filled builder, each of
 * which appends to the mesh part for the texture. Positions and texture coordinates are always cut
 * by matching fractions, so a partly filled image is revealed rather than squeezed. Without a
 * sprite the rectangle is drawn as plain colour.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kReferencePixelsPerUnit = 100.0f;

// Maps the [-1, 1] square onto a rectangle: -1 lands on the lower edge, 0 on the centre, 1 on the
// upper edge. Filled uses it for both positions and texture coordinates, which keeps the two in
// step.
Vec2 MapPoint(Vec2 unit, const Rect& r) {
    return {r.x + (unit.x + 1.0f) * 0.5f * r.width, r.y + (unit.y + 1.0f) * 0.5f * r.height};
}

}  // namespace

Vec2 Image::NativeSize() const {
    if (!sprite_) {
        return {0, 0};
    }
    // A 64-pixel sprite at 50 pixels per unit becomes 128 units wide. A density of zero or less
    // counts as 100, which avoids a division by zero.
    float scale =
        kReferencePixelsPerUnit / (sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f);
    return {sprite_->rect.width * scale, sprite_->rect.height * scale};
}

void Image::SetNativeSize() {
    if (RectTransform* rt = rectTransform(); rt && sprite_) {
        rt->SetSize(NativeSize());
    }
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The height checks guard the two divisions below. Sliced images are left out, as their
    // borders already absorb the stretching.
    if (preserveAspect && sprite_ && sprite_->rect.height > 0 && r.height > 0 &&
        type_ != Type::Sliced) {
        float spriteAspect = sprite_->rect.width / sprite_->rect.height;
        float rectAspect = r.width / r.height;
        Vec2 c = r.center();
        // A sprite relatively wider than the rectangle keeps the full width and loses height:
        // 200x100 in a 100x100 rectangle is drawn 100x50, centred.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r = {r.x, c.y - h * 0.5f, r.width, h};
        } else {
            float w = r.height * spriteAspect;
            r = {c.x - w * 0.5f, r.y, w, r.height};
        }
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    Color c = EffectiveColor();
    const Texture* tex = sprite_ ? sprite_->texture.get() : nullptr;
    Rect uv = (sprite_ && sprite_->texture) ? sprite_->uv() : Rect{0, 0, 1, 1};
    Rect r = DrawRect();
    if (r.width == 0 || r.height == 0) {
        return;
    }
    UiMesh::Part& part = mesh.For(tex);
    switch (type_) {
        case Type::Simple:
            Simple(part, r, uv, c);
            break;
        case Type::Sliced:
            // Without borders there is nothing to slice, so one stretched quad does.
            if (sprite_ && sprite_->HasBorder()) {
                Sliced(part, r, uv, c);
            } else {
                Simple(part, r, uv, c);
            }
            break;
        case Type::Filled:
            Filled(part, r, uv, c);
            break;
    }
}

void Image::Simple(UiMesh::Part& part, Rect r, Rect uv, Color c) const {
    UiMesh::AddRect(part, r, uv, c);
}

void Image::Sliced(UiMesh::Part& part, Rect r, Rect uv, Color c) const {
    const Sprite& s = *sprite_;
    float toLocal = kReferencePixelsPerUnit / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f);
    float l = s.borderLeft * toLocal, rr = s.borderRight * toLocal;
    float b = s.borderBottom * toLocal, t = s.borderTop * toLocal;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (l + rr > r.width && l + rr > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 40/60 to 20 each, leaving no middle.
        // Only the positions shrink; the texture cuts below still span the whole border.
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    float sw = s.rect.width > 0 ? s.rect.width : 1, sh = s.rect.height > 0 ? s.rect.height : 1;
    // Borders are in sprite pixels, so they become fractions of the sprite's own texture area: 10
    // of 50 pixels is 0.2 of its width.
    float us[4] = {uv.x, uv.x + uv.width * s.borderLeft / sw,
                   uv.xMax() - uv.width * s.borderRight / sw, uv.xMax()};
    float vs[4] = {uv.y, uv.y + uv.height * s.borderBottom / sh,
                   uv.yMax() - uv.height * s.borderTop / sh, uv.yMax()};
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (!fillCenter && xi == 1 && yi == 1) {
                continue;
            }
            Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
            // Drops the empty cells left by a missing border or a middle squeezed to nothing.
            if (cell.width <= 0 || cell.height <= 0) {
                continue;
            }
            UiMesh::AddRect(part, cell, {us[xi], vs[yi], us[xi + 1] - us[xi], vs[yi + 1] - vs[yi]},
                            c);
        }
    }
}

std::vector<Vec2> Image::RadialFan(float amount, int origin, bool clockwise) {
    amount = Clamp01(amount);
    if (amount <= 0.0f) {
        return {};
    }
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // The double modulo brings negative origins into range as well: -1 becomes 3.
    float start = kStart[((origin % 4) + 4) % 4];
    float sweep = amount * 360.0f;
    float dir = clockwise ? -1.0f : 1.0f;
    auto boundary = [](float degrees) {
        float rad = degrees * kDegToRad;
        Vec2 d{std::cos(rad), std::sin(rad)};
        // Dividing by the larger component pushes the direction out to the square's edge, so 45
        // degrees gives (1, 1) rather than a point on the circle.
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{d.x / m, d.y / m};
    };
    std::vector<Vec2> fan;
    fan.push_back({0, 0});
    fan.push_back(boundary(start));
    // Corners (at 45 + 90n degrees) crossed by the sweep: the boundary bends there.
    float firstCornerOffset = std::fmod(dir * (45.0f - start), 90.0f);
    if (firstCornerOffset < 0) {
        firstCornerOffset += 90.0f;
    }
    if (firstCornerOffset == 0) {
        firstCornerOffset = 90.0f;
    }
    // A clockwise quarter from the bottom starts at (0, -1), passes the corner (-1, -1) at offset
    // 45 and ends at (-1, 0). The strict comparison leaves out a corner that falls exactly on the
    // end, as the closing point already covers it.
    for (float off = firstCornerOffset; off < sweep; off += 90.0f) {
        Vec2 corner = boundary(start + dir * off);
        // Snaps to exact corners, removing the rounding error of sine and cosine.
        corner = {corner.x < 0 ? -1.0f : 1.0f, corner.y < 0 ? -1.0f : 1.0f};
        fan.push_back(corner);
    }
    fan.push_back(boundary(start + dir * sweep));
    return fan;
}

void Image::Filled(UiMesh::Part& part, Rect r, Rect uv, Color c) const {
    float amount = fillAmount_;
    if (amount <= 0.0f) {
        return;
    }
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect fr = r;
        Rect fuv = uv;
        if (fillMethod_ == FillMethod::Horizontal) {
            fr.width = r.width * amount;
            fuv.width = uv.width * amount;
            // Origin 1 anchors the fill at the far edge: a width of 200 at 0.25 shows the last 50
            // units and the last quarter of the texture. Other values keep the near edge.
            if (fillOrigin == 1) {
                fr.x = r.xMax() - fr.width;
                fuv.x = uv.xMax() - fuv.width;
            }
        } else {
            fr.height = r.height * amount;
            fuv.height = uv.height * amount;
            if (fillOrigin == 1) {
                fr.y = r.yMax() - fr.height;
                fuv.y = uv.yMax() - fuv.height;
            }
        }
        UiMesh::AddRect(part, fr, fuv, c);
        return;
    }
    std::vector<Vec2> fan = RadialFan(amount, fillOrigin, fillClockwise);
    if (fan.size() < 3) {
        return;
    }
    // The part may already hold vertices, so the fan's indices start after them.
    int base = static_cast<int>(part.vertices.size());
    for (const Vec2& p : fan) {
        Vec2 pos = MapPoint(p, r);
        Vec2 t = MapPoint(p, uv);
        part.vertices.push_back({pos, c, t});
    }
    // Each triangle joins the centre to two neighbouring boundary points, so a fan of 4 points
    // gives 2 triangles.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        part.indices.insert(part.indices.end(),
                            {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
    }
}

}  // namespace engine
