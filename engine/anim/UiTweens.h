#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;

// Tween shortcuts for sprites and UI parts, kept apart so the tween core does
// not depend on the render and UI layers.
class UiTweens {
public:
    static Tween& Alpha(SpriteRenderer* r, float to, double duration);
    static Tween& Color(SpriteRenderer* r, engine::Color to, double duration);
    // Image, Text and any other Graphic.
    static Tween& Alpha(Graphic* g, float to, double duration);
    static Tween& Color(Graphic* g, engine::Color to, double duration);
    static Tween& Alpha(CanvasGroup* g, float to, double duration);
    static Tween& Fill(Image* image, float to, double duration);
    static Tween& AnchoredPosition(RectTransform* t, Vec2 to, double duration);
    static Tween& AnchoredX(RectTransform* t, float to, double duration);
    static Tween& AnchoredY(RectTransform* t, float to, double duration);
    static Tween& SizeDelta(RectTransform* t, Vec2 to, double duration);
    // A label counting whole numbers up (or down) to `to`; format turns a
    // number into the label's text (plain digits when empty).
    static Tween& CountUp(Text* label, int from, int to, double duration,
                          std::function<std::string(int)> format = {});

    // Lets clips key "alpha", "color.r/g/b/a", "fillAmount", "canvasAlpha",
    // "anchoredPosition.x/y" on objects that have the matching component.
    static void RegisterAnimationProperties();
};

}  // namespace engine
