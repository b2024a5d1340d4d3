#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiMesh.h"

#include <optional>

namespace engine {

class Canvas;
class RectTransform;

// What the canvas walk knows about a graphic's place in the tree.
struct GraphicState {
    float alpha = 1.0f;  // product of the canvas groups above
    bool blocksRaycasts = true;
    bool interactable = true;
    bool drawn = true;         // false for a mask that hides its own graphic
    std::optional<Rect> clip;  // canvas space
};

// Base of everything a canvas draws (images, labels). Geometry is built in the
// object's local space; the canvas maps it to screen pixels.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    // Multiplied with the colour; selectables use it for their pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // 0 colour, 1 the texture's grey copy; in between the grey copy is laid over.
    float grayscale() const { return grayscale_; }
    void SetGrayscale(float amount) { grayscale_ = Clamp01(amount); }

    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Local-space geometry; the colour is already applied to the vertices.
    virtual void PopulateMesh(UiMesh& mesh) = 0;
    // Hit test in local space; by default the rectangle.
    virtual bool RaycastLocal(Vec2 local) const;
    virtual void SetNativeSize() {}

    // Appends this graphic to out; toScreen maps canvas space to screen pixels.
    void Draw(DrawList& out, const GraphicState& state, const Affine2& toScreen);

protected:
    Color EffectiveColor() const { return color_ * tint_; }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float grayscale_ = 0.0f;
    UiMesh mesh_;  // kept to reuse its buffers
};

}  // namespace engine
