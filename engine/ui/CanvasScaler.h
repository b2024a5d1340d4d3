#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How a screen-space canvas scales with the screen. With ScaleWithScreenSize
// the canvas keeps the reference resolution's layout and blends between
// fitting the width (match 0) and the height (match 1) on a log scale.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // For ConstantPixelSize.
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float s);

    float ScaleFor(int screenWidth, int screenHeight) const;
    // 2^lerp(log2(W / refW), log2(H / refH), match).
    static float ScaleWithScreen(Vec2 screen, Vec2 reference, float match);

private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{1920.0f, 1080.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

}  // namespace engine
