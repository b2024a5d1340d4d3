#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour) filling its rectangle: stretched, 9-sliced by
// the sprite's borders, or filled part way (a bar or a clock wipe).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

    // The sprite's size in canvas units (100 sprite pixels per unit make one unit a pixel).
    Vec2 NativeSize() const;
    void SetNativeSize() override;

    void PopulateMesh(UiMesh& mesh) override;

    // Radial fill of the unit square [-1, 1]^2 as a triangle fan: centre first,
    // then the boundary points swept. Shared with tests.
    static std::vector<Vec2> RadialFan(float amount, int origin, bool clockwise);

private:
    Rect DrawRect() const;
    void Simple(UiMesh::Part& part, Rect r, Rect uv, Color c) const;
    void Sliced(UiMesh::Part& part, Rect r, Rect uv, Color c) const;
    void Filled(UiMesh::Part& part, Rect r, Rect uv, Color c) const;

    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
