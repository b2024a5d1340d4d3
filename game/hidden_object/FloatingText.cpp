/*
 * Runs one floating number from birth to removal. BuildTemplate makes the object and links its
 * label; Show then places it and starts four tweens, for the count, the movement, the fade in and
 * the fade out. All of them are keyed to this component, and the end of the fade out destroys the
 * object, so a number is shown once and not reused.
 */
#include "game/hidden_object/FloatingText.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

engine::GameObject* FloatingText::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("FloatingText", parent);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->SetSortingOrder(900);
    // A canvas starts out laid over the screen; this one is a small box centred
    // on its position in the picture.
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetPivot({0.5f, 0.5f});
    root->SetSizeDelta({320.0f, 90.0f});
    engine::RectTransform* textRt = engine::RectTransform::Create("Label", root);
    textRt->StretchToParent();
    auto* text = textRt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(64);
    text->SetBold(true);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    text->raycastTarget = false;
    auto* floating = root->gameObject()->AddComponent<FloatingText>();
    floating->label = engine::Ref<engine::Text>(text);
    return root->gameObject();
}

void FloatingText::SetAlpha(float a) {
    if (engine::Text* t = label.Get()) {
        t->SetAlpha(a);
    }
}

// Called for the first value and again on each counting step, so _showPlus has to be set before
// the first call.
void FloatingText::SetNumber(int32_t n) {
    if (engine::Text* t = label.Get()) {
        std::string label = _showPlus ? "+" : "";
        label += std::to_string(n);
        t->SetText(label);
    }
}

void FloatingText::Show(int32_t from, int32_t to, engine::Vec3 position, bool showPlus) {
    _showPlus = showPlus;
    startPos = position + offset;
    transform()->SetPosition(startPos);
    if (engine::Text* t = label.Get()) {
        t->SetColor(showPlus ? _plusColor : _defaultColor);
    }
    SetNumber(from);
    // The life is split into thirds. With the default 1.5 seconds, the fade in takes 0.5, the
    // count ends at 1.0, and the fade out fills the last 0.5.
    animTime = time / 3.0f;
    SetAlpha(0.0f);

    engine::Tweens::Count(this, from, to, 2.0 * animTime, [this](int n) { SetNumber(n); });
    // A plus number travels against direction. With the defaults both kinds start 50 above the
    // given position; a plain one ends 140 above it, a plus one 40 below.
    const float sign = showPlus ? -1.0f : 1.0f;
    engine::Tweens::Value(this, 0.0f, 1.0f, time, [this, sign](float v) {
        transform()->SetPosition(startPos + direction * (distance * v * sign));
    });
    engine::Tweens::Value(this, 0.0f, 1.0f, animTime, [this](float a) { SetAlpha(a); });
    engine::Tweens::Value(this, 1.0f, 0.0f, animTime, [this](float a) { SetAlpha(a); })
        .SetDelay(2.0 * animTime)
        .OnComplete([this] { engine::Destroy(gameObject()); });
}

void FloatingText::OnDestroy() {
    // The tween callbacks hold a bare this, so they must not outlive the component.
    engine::Tweens::Kill(this);
}

}  // namespace game
