/*
 * Works out how many screen pixels one canvas unit takes and has the Canvas on the same object
 * refresh after each setting change. Without such a canvas a setter just stores its value.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleWithScreen(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 1.0f;
    }
    // Blending the logarithms treats doubling and halving alike. A 3840x1080 screen against
    // 1920x1080 gives w = 1 and h = 0, so match 0.5 yields 2^0.5, about 1.41.
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(w, h, Clamp01(match)));
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) {
        return constantScale_ > 0 ? constantScale_ : 1.0f;
    }
    return ScaleWithScreen({static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                           reference_, match_);
}

void CanvasScaler::Changed() {
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
        c->Refresh();
    }
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    reference_ = r;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Clamp01(match);
    Changed();
}

void CanvasScaler::SetScaleFactor(float s) {
    constantScale_ = s;
    Changed();
}

}  // namespace engine
