/*
 * Starts tweens on sprites, UI graphics and rect transforms, and separately registers named float
 * properties through which animation clips can write to the same kinds of component. The tween
 * half wraps a getter and a setter around a raw component pointer, makes that component the target
 * and passes the tween to the TweenManager. The property half keeps no pointer: each write gets a
 * GameObject, looks the component up again and does nothing if it is absent. Where one part of a
 * larger value changes, both halves read the current value first and write the rest back
 * unchanged.
 */
#include "engine/anim/UiTweens.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyTween.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/anim/Tweens.h"

namespace engine {
namespace {

// T cannot be deduced from the lambdas, so callers spell it out; it is the type that gets
// interpolated. The target is the component, and Tween::Targets also matches the GameObject it
// belongs to.
template <typename T, typename Get, typename Set>
Tween& Make(Object* target, Get get, Set set, T to, double duration) {
    auto tween = std::make_shared<PropertyTween<T>>(get, set, to, duration);
    tween->SetTarget(target);
    return TweenManager::Get().Add(std::move(tween));
}

// For properties that live on a single component type C. fn is copied into the stored lambda and
// runs only when the object has a C.
template <typename C, typename Fn>
void Register(const char* name, Fn fn) {
    AnimationClip::RegisterProperty(name, [fn](GameObject& go, float v) {
        if (C* c = go.GetComponent<C>()) {
            fn(*c, v);
        }
    });
}

}  // namespace

Tween& UiTweens::Alpha(SpriteRenderer* r, float to, double duration) {
    return Make<float>(
        r, [r] { return r->alpha(); }, [r](const float& a) { r->SetAlpha(a); }, to, duration);
}

// Inside this class the plain name Color means these methods, so the type has to be written
// engine::Color.
Tween& UiTweens::Color(SpriteRenderer* r, engine::Color to, double duration) {
    return Make<engine::Color>(
        r, [r] { return r->color(); }, [r](const engine::Color& c) { r->SetColor(c); }, to,
        duration);
}

Tween& UiTweens::Alpha(Graphic* g, float to, double duration) {
    return Make<float>(
        g, [g] { return g->color().a; }, [g](const float& a) { g->SetAlpha(a); }, to, duration);
}

// The colour carries its own alpha, so running this together with Alpha on the same graphic makes
// both write that channel, and the one stepped later in a frame wins.
Tween& UiTweens::Color(Graphic* g, engine::Color to, double duration) {
    return Make<engine::Color>(
        g, [g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, to,
        duration);
}

Tween& UiTweens::Alpha(CanvasGroup* g, float to, double duration) {
    // Writes the public field directly. Nothing here clamps the value, so an ease that overshoots
    // can carry it past the end value for a while.
    return Make<float>(
        g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, to, duration);
}

Tween& UiTweens::Fill(Image* image, float to, double duration) {
    return Make<float>(
        image, [image] { return image->fillAmount(); },
        [image](const float& v) { image->SetFillAmount(v); }, to, duration);
}

// An empty format falls back to the plain decimal number. The text is set on each call from the
// tween, even when the whole number has not changed since the last one.
Tween& UiTweens::CountUp(Text* label, int from, int to, double duration,
                         std::function<std::string(int)> format) {
    // The label is the tween's target, so a destroyed label is never written to.
    return Tweens::Count(label, from, to, duration,
                         [label, format = std::move(format)](int value) {
                             label->SetText(format ? format(value) : std::to_string(value));
                         });
}

Tween& UiTweens::AnchoredPosition(RectTransform* t, Vec2 to, double duration) {
    return Make<Vec2>(
        t, [t] { return t->anchoredPosition(); }, [t](const Vec2& v) { t->SetAnchoredPosition(v); },
        to, duration);
}

Tween& UiTweens::AnchoredX(RectTransform* t, float to, double duration) {
    return Make<float>(
        t, [t] { return t->anchoredPosition().x; },
        [t](const float& x) {
            // y is read again on each step, so AnchoredX and AnchoredY can run side by side on one
            // transform.
            t->SetAnchoredPosition({x, t->anchoredPosition().y});
        },
        to, duration);
}

Tween& UiTweens::AnchoredY(RectTransform* t, float to, double duration) {
    return Make<float>(
        t, [t] { return t->anchoredPosition().y; },
        [t](const float& y) {
            t->SetAnchoredPosition({t->anchoredPosition().x, y});
        },
        to, duration);
}

Tween& UiTweens::SizeDelta(RectTransform* t, Vec2 to, double duration) {
    return Make<Vec2>(
        t, [t] { return t->sizeDelta(); }, [t](const Vec2& v) { t->SetSizeDelta(v); }, to,
        duration);
}

// The strings are the keys by which a property is addressed, so renaming one here cuts off
// whatever refers to it by the old name.
void UiTweens::RegisterAnimationProperties() {
    AnimationClip::RegisterProperty("alpha", [](GameObject& go, float v) {
        // A SpriteRenderer takes precedence: on an object that has both, the Graphic is left
        // alone.
        if (auto* r = go.GetComponent<SpriteRenderer>()) {
            r->SetAlpha(v);
        } else if (auto* g = go.GetComponent<Graphic>()) {
            g->SetAlpha(v);
        }
    });
    const char* channels[] = {"color.r", "color.g", "color.b", "color.a"};
    for (int i = 0; i < 4; ++i) {
        // i is captured by value, so each of the four setters keeps its own channel index after
        // the loop has ended.
        AnimationClip::RegisterProperty(channels[i], [i](GameObject& go, float v) {
            // Takes the colour by value, replaces one channel and returns the copy. For "color.g",
            // i is 1, so only c.g becomes v and the other three go back as they were, which lets
            // separate curves drive separate channels.
            auto set = [i, v](engine::Color c) {
                (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = v;
                return c;
            };
            if (auto* r = go.GetComponent<SpriteRenderer>()) {
                r->SetColor(set(r->color()));
            } else if (auto* g = go.GetComponent<Graphic>()) {
                g->SetColor(set(g->color()));
            }
        });
    }
    Register<Image>("fillAmount", [](Image& img, float v) { img.SetFillAmount(v); });
    // Needs a name of its own because "alpha" reaches only a SpriteRenderer or a Graphic.
    Register<CanvasGroup>("canvasAlpha", [](CanvasGroup& g, float v) { g.alpha = v; });
    AnimationClip::RegisterProperty("anchoredPosition.x", [](GameObject& go, float v) {
        // Objects for which Of gives no RectTransform are skipped silently.
        if (auto* t = RectTransform::Of(go.transform())) {
            t->SetAnchoredPosition({v, t->anchoredPosition().y});
        }
    });
    AnimationClip::RegisterProperty("anchoredPosition.y", [](GameObject& go, float v) {
        if (auto* t = RectTransform::Of(go.transform())) {
            t->SetAnchoredPosition({t->anchoredPosition().x, v});
        }
    });
}

}  // namespace engine
