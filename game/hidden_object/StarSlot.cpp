/*
 * Shows one star as a partly filled image with a percentage plate and a glow, and animates each
 * part separately. Create sets the resting state at once; the Animate methods start tweens that
 * move the fill, the plate or the glow from there. Those tweens belong to three different targets,
 * the slot itself, the plate and the glow, and CancelTweens reaches all three. Each part is held
 * by a Ref and checked before use, so a slot lacking one still works with the others.
 */
#include "game/hidden_object/StarSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

#include <fmt/format.h>
#include <cmath>
#include <string>

namespace game {

namespace {

// Scale at which the plate starts growing and to which it shrinks back: a hundredth of its size.
constexpr float kPlateMin = 0.01f;

// Null when there is no asset manager; SetSpecialItem tests for that, while the template hands the
// result straight to the image.
engine::SpritePtr Sprite(ResourceLoader::LoaderType table, const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(table, name) : nullptr;
}

}  // namespace

void StarSlot::Awake() {
    // A group that was already assigned is kept; the lookup on the same object is a fallback.
    if (!myCanvasGroup) {
        myCanvasGroup =
            engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    }
    if (engine::GameObject* glow = glowEffect.Get()) {
        glow->SetActive(false);
    }
}

void StarSlot::SetPercent(float value) {
    if (engine::Text* text = percentFillText.Get()) {
        // Rounds down, so 0.999 reads 99% and a star is not called full too soon. The small
        // addition absorbs float error: a product of 56.99999 becomes 57.00009 and reads 57%, not
        // 56%.
        text->SetText(fmt::format("{}%", static_cast<int>(std::floor(value * 100.0f + 1e-4f))));
    }
}

// Sets the fill, the text and what is visible, but not the plate's scale. After
// AnimateRemoveUnderPercentText the plate is still tiny, so call ResetUnderText as well when it
// should show at full size.
void StarSlot::Create(float fillAmount, bool showPercentFillText) {
    SetFillAmount(fillAmount);
    if (engine::Text* text = percentFillText.Get()) {
        text->gameObject()->SetActive(showPercentFillText);
    }
    if (engine::Transform* plate = underTextImage.Get()) {
        plate->gameObject()->SetActive(showPercentFillText);
    }
    if (showPercentFillText) {
        SetPercent(fillAmount);
    }
    if (engine::Image* fill = fillImage.Get()) {
        fill->gameObject()->SetActive(true);
    }
    if (engine::Image* empty = emptyStarImage.Get()) {
        empty->gameObject()->SetActive(true);
    }
}

void StarSlot::SetSpecialItem(bool showSpecialObject) {
    // Recorded even if the sprite cannot be loaded, so ShowsSpecialObject reports the request and
    // not the picture on screen.
    special_ = showSpecialObject;
    if (engine::Image* empty = emptyStarImage.Get()) {
        if (engine::SpritePtr s = Sprite(ResourceLoader::LoaderType::OTHER,
                                         showSpecialObject ? SPECIAL_OBJECT_STAR : EMPTY_STAR)) {
            empty->SetSprite(std::move(s));
        }
    }
}

void StarSlot::SetAllAlpha(float alpha) {
    if (engine::CanvasGroup* group = myCanvasGroup.Get()) {
        group->alpha = alpha;
    }
}

void StarSlot::AnimateFillAmount(float from, float to, float time) {
    // Applied now so the star does not show its old fill until the tween's first update.
    SetFillAmount(from);
    // The lambda captures this, and the tween is registered under the same pointer, which lets
    // CancelTweens stop it.
    engine::Tweens::Value(this, from, to, time, [this](float v) { SetFillAmount(v); });
}

void StarSlot::SetFillAmount(float value) {
    if (engine::Image* fill = fillImage.Get()) {
        fill->SetFillAmount(value);
    }
}

float StarSlot::FillAmount() const {
    engine::Image* fill = fillImage.Get();
    return fill != nullptr ? fill->fillAmount() : 0.0f;
}

// The text takes its final value at once; it does not count up. In the template it is a child of
// the plate, so it grows along with it from 0.01 to 1.
void StarSlot::AnimateUnderPercentText(float value, float time) {
    SetPercent(value);
    if (engine::Text* text = percentFillText.Get()) {
        text->gameObject()->SetActive(true);
    }
    if (engine::Transform* plate = underTextImage.Get()) {
        plate->gameObject()->SetActive(true);
        plate->SetLocalScale({kPlateMin, kPlateMin, 1.0f});
        engine::Tweens::Scale(plate, 1.0f, time).SetEase(engine::EaseType::OutBounce);
    }
}

void StarSlot::AddGlowEffect() {
    if (engine::GameObject* glow = glowEffect.Get()) {
        glow->SetActive(true);
    }
}

void StarSlot::RemoveGlowEffect() {
    if (engine::GameObject* glow = glowEffect.Get()) {
        glow->SetActive(false);
    }
}

bool StarSlot::HasGlow() const {
    engine::GameObject* glow = glowEffect.Get();
    return glow != nullptr && glow->activeSelf();
}

void StarSlot::ScaleGlow(float value) {
    if (engine::GameObject* glow = glowEffect.Get()) {
        // Depth scale is kept; only x and y take the value.
        const engine::Vec3 s = glow->transform()->localScale();
        glow->transform()->SetLocalScale({value, value, s.z});
    }
}

// Does not switch the glow on: without AddGlowEffect first, a hidden glow is scaled unseen.
void StarSlot::AnimateGlow(float time, float scaleFrom, float scaleTo) {
    if (engine::GameObject* glow = glowEffect.Get()) {
        ScaleGlow(scaleFrom);
        engine::Tweens::Scale(glow->transform(), scaleTo, time);
    }
}

// Hides text and plate at once, leaving the plate's scale as it is.
void StarSlot::RemoveUnderPercentText() {
    if (engine::Text* text = percentFillText.Get()) {
        text->gameObject()->SetActive(false);
    }
    if (engine::Transform* plate = underTextImage.Get()) {
        plate->gameObject()->SetActive(false);
    }
}

// Shrinks the plate but leaves it and the text active, so PercentText still returns the percentage
// afterwards. RemoveUnderPercentText is what really hides them.
void StarSlot::AnimateRemoveUnderPercentText(float time) {
    if (engine::Transform* plate = underTextImage.Get()) {
        engine::Tweens::Scale(plate, kPlateMin, time).SetEase(engine::EaseType::InBounce);
    }
}

void StarSlot::ResetUnderText() {
    if (engine::Transform* plate = underTextImage.Get()) {
        plate->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void StarSlot::CancelTweens() {
    engine::Tweens::Kill(this);
    if (engine::Transform* plate = underTextImage.Get()) {
        // Scale tweens are registered under the transform they move, so killing those of this slot
        // would miss them.
        engine::Tweens::Kill(plate);
    }
    if (engine::GameObject* glow = glowEffect.Get()) {
        engine::Tweens::Kill(glow->transform());
    }
}

std::string StarSlot::PercentText() const {
    engine::Text* text = percentFillText.Get();
    // Looks at the text's own active flag; a plate shrunk or hidden by itself does not count as
    // hidden.
    return text != nullptr && text->gameObject()->activeSelf() ? text->text() : std::string();
}

// Everything is sized from the star. With size 200 the glow is 320 square, the plate sits at y
// -124 and measures 200 by 50, and the text gets 192 by 48 inside it.
StarSlot* StarSlot::BuildTemplate(engine::Transform* parent, const char* name, float size) {
    engine::RectTransform* root = engine::RectTransform::Create(name, parent);
    root->SetSizeDelta({size, size});
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    // Together with raycastTarget turned off on the images, this keeps the star from taking taps.
    group->blocksRaycasts = false;

    engine::RectTransform* glowRt = engine::RectTransform::Create("Glow", root);
    glowRt->SetSizeDelta({size * 1.6f, size * 1.6f});
    auto* glow = glowRt->gameObject()->AddComponent<engine::Image>();
    glow->SetSprite(Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, "ho_particle"));
    glow->SetColor({1.0f, 0.88f, 0.45f, 0.9f});
    glow->raycastTarget = false;

    engine::RectTransform* emptyRt = engine::RectTransform::Create("EmptyStar", root);
    emptyRt->SetSizeDelta({size, size});
    auto* empty = emptyRt->gameObject()->AddComponent<engine::Image>();
    empty->SetSprite(Sprite(ResourceLoader::LoaderType::OTHER, EMPTY_STAR));
    empty->preserveAspect = true;
    empty->raycastTarget = false;

    engine::RectTransform* fillRt = engine::RectTransform::Create("Fill", root);
    fillRt->SetSizeDelta({size, size});
    auto* fill = fillRt->gameObject()->AddComponent<engine::Image>();
    fill->SetSprite(Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, "icon_star"));
    // Filled type is what makes SetFillAmount cut the star, here from one end to the other
    // vertically over the empty outline.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Vertical);
    fill->preserveAspect = true;
    fill->raycastTarget = false;
    fill->SetFillAmount(0.0f);

    engine::Image* plate = WindowLook::Box(root, "UnderTextImage", {0.0f, -size * 0.62f},
                                           {size, 50.0f}, WindowLook::TITLE_BAR_COLOR);
    plate->raycastTarget = false;
    engine::Text* percent = WindowLook::Label(plate->transform(), "PercentFillText", {0.0f, 0.0f},
                                              {size - 8.0f, 48.0f}, 34);
    percent->SetColor(engine::Color::White());
    percent->SetBold(true);

    auto* slot = root->gameObject()->AddComponent<StarSlot>();
    slot->fillImage = engine::Ref<engine::Image>(fill);
    slot->percentFillText = engine::Ref<engine::Text>(percent);
    slot->glowEffect = engine::Ref<engine::GameObject>(glowRt->gameObject());
    slot->emptyStarImage = engine::Ref<engine::Image>(empty);
    slot->underTextImage = engine::Ref<engine::Transform>(plate->transform());
    slot->myCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
    // Hidden here directly, because glowEffect is assigned after the component is added and Awake
    // may not have seen it.
    glowRt->gameObject()->SetActive(false);
    return slot;
}

}  // namespace game
