/*
 * Shows one listed item as a picture and ties its appearing and fading to when the item in the
 * scene can be tapped. Create picks the Hud sprite, sizes and tints it and starts the motion;
 * Complete runs when that ends and switches on the item's collider. Clear withdraws the item's
 * takeable mark and fades the picture out. Both ends dispatch OnScaleCompleted, so a listener must
 * tell them apart, for example by whether the object is active.
 */
#include "game/hidden_object/HoImageSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"

namespace game {

void HoImageSlot::Awake() {
    slotTransform = dynamic_cast<engine::RectTransform*>(transform());
    motion_.Capture(slotTransform);
}

// Stops the tweens keyed to the slot, its group and its rectangle; the fade's completion callback
// holds a raw this and must not run after destruction.
void HoImageSlot::OnDestroy() {
    engine::Tweens::Kill(this);
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::Tweens::Kill(g);
    }
    if (slotTransform != nullptr) {
        engine::Tweens::Kill(slotTransform);
    }
    if (engine::Image* image = slotImage.Get()) {
        image->SetSprite(nullptr);
    }
}

void HoImageSlot::HideNow() {
    gameObject()->SetActive(false);
}

void HoImageSlot::Create(HoItem* item, HoType::Type type, bool animated) {
    slotItem = engine::Ref<HoItem>(item);
    hoType = type;
    engine::SpritePtr sprite;
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    if (item != nullptr && content != nullptr && assets != nullptr) {
        if (const SlotImage* hud =
                content->GetImage(GameManager::LocationId, item->Id(), GameManager::SceneVersion,
                                  SlotImage::ImageType::Hud)) {
            sprite = assets->GetSpriteFromAtlas(GameManager::LocationId, hud->name);
        }
    }
    if (engine::Image* image = slotImage.Get()) {
        image->SetSprite(sprite);
        // A sprite of 200 by 100 gives a rectangle of 180 by 90; with no sprite the old size
        // stays.
        if (sprite) {
            image->rectTransform()->SetSizeDelta(sprite->size() * PICTURE_SCALE);
        }
        image->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        const bool shape = type == HoType::Type::SHAPES || type == HoType::Type::CHALLENGE_SHAPE;
        image->SetColor(shape ? SHAPE_COLOR : engine::Color::White());
    }
    if (engine::GameObject* blinds = blindsMask.Get()) {
        blinds->SetActive(type == HoType::Type::BLINDS);
    }
    gameObject()->SetActive(true);
    // The item is marked takeable at once, but its collider waits for Complete.
    if (item != nullptr) {
        item->SetCanBeTaken(true);
    }
    motion_.Appear(canvasGroup.Get(), slotTransform, sprite ? sprite->size().y : 0.0f, animated,
                   [this] { Complete(); });
}

void HoImageSlot::Complete() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 1.0f;
    }
    if (HoItem* item = slotItem.Get()) {
        item->SetColliderActivity(true);
    }
    OnScaleCompleted.Dispatch(this);
}

void HoImageSlot::Clear() {
    if (HoItem* item = slotItem.Get()) {
        item->SetCanBeTaken(false);
    }
    // Shared by the faded and the immediate path, so OnScaleCompleted is dispatched even without a
    // canvas group.
    auto finish = [this] {
        gameObject()->SetActive(false);
        if (engine::Image* image = slotImage.Get()) {
            image->SetSprite(nullptr);
        }
        OnScaleCompleted.Dispatch(this);
    };
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        finish();
        return;
    }
    // An earlier tween on the group would keep writing the same alpha, so it is stopped before the
    // fade starts from full opacity.
    engine::Tweens::Kill(group);
    group->alpha = 1.0f;
    engine::UiTweens::Alpha(group, 0.0f, FADE_TIME).OnComplete(finish);
}

engine::Vec3 HoImageSlot::GetHudPosition() const {
    return HoPanel::InterfaceToItemCamera(slotTransform);
}

}  // namespace game
