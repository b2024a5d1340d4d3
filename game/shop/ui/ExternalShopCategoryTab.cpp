/*
 * Drives one category tab: a click is announced through OnCategorySelected, and separate calls
 * animate the tab between its small, faded state and its large, opaque one. Awake finds the
 * components, Start applies the deselected look, and both animations go through Animate.
 */
#include "game/shop/ui/ExternalShopCategoryTab.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

namespace game {

void ExternalShopCategoryTab::Awake() {
    _rt = engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
    // Reuses a CanvasGroup already on the object and adds one only if there is none, so that
    // fading has something to act on.
    engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        group = gameObject()->AddComponent<engine::CanvasGroup>();
    }
    _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

void ExternalShopCategoryTab::Start() {
    transform()->SetLocalScale({_startScale, _startScale, 1.0f});
    ChangeAlpha(_inactiveAlpha);
}

void ExternalShopCategoryTab::OnDestroy() {
    // The running tweens call back through a raw `this`, so they must end before the tab does.
    engine::Tweens::Kill(this);
}

// Plays the click and reports the category, but starts no animation; the look changes only through
// the two methods below.
void ExternalShopCategoryTab::SelectCategory() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click", 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    OnCategorySelected(_category);
}

void ExternalShopCategoryTab::StartSelectAnimation() {
    Animate(_endScale, _inactiveAlpha, 1.0f);
}

void ExternalShopCategoryTab::StartDeselectAnimation() {
    Animate(_startScale, 1.0f, _inactiveAlpha);
}

// Stops both earlier tweens first, so that an old one cannot keep writing to the same scale or
// alpha. The scale continues from its current value, while the fade starts at the given fromAlpha;
// both last _scaleAnimTime.
void ExternalShopCategoryTab::Animate(float toScale, float fromAlpha, float toAlpha) {
    engine::Tweens::Kill(this);
    engine::Tweens::Value(this, transform()->localScale(), {toScale, toScale, 1.0f},
                          _scaleAnimTime, [this](engine::Vec3 s) { transform()->SetLocalScale(s); });
    engine::Tweens::Value(this, fromAlpha, toAlpha, _scaleAnimTime,
                          [this](float a) { ChangeAlpha(a); });
}

// Does nothing until Awake has set the group.
void ExternalShopCategoryTab::ChangeAlpha(float alpha) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->alpha = alpha;
    }
}

}  // namespace game
