/*
 * Shows a whole list of items in one slot, as joined names, as a single picture or as a
 * found/total count, depending on the mode given to Create. Create resets the count, draws the
 * content and marks the items as takeable. Each find then goes through UpdateText, which advances
 * the count and redraws from the remaining items, and Clear fades the slot out. The mode and both
 * counts are shared state that Display reads, so they must be set before it runs.
 */
#include "game/hidden_object/HoSpecialItemSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"
#include "game/localization/LanguageManager.h"

#include <algorithm>

namespace game {

namespace {

// Without a language manager the raw id is returned as the text, so the label is still filled.
std::string Lockit(const std::string& id) {
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(id);
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    return id;
}

void SetActive(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.Get()) {
        i->gameObject()->SetActive(on);
    }
}

}  // namespace

// With 2 found of 5 the result is the localized title followed by ": 2/5".
std::string HoSpecialItemSlot::CountLabel(int32_t current, int32_t max) {
    return LanguageManager::FillParams(
        "{0}: {1}/{2}", {Lockit(DifferencesLockit), std::to_string(current), std::to_string(max)});
}

void HoSpecialItemSlot::Awake() {
    slotTransform = dynamic_cast<engine::RectTransform*>(transform());
}

// The fade tween targets the group, so it is ended here rather than left running after the slot is
// gone.
void HoSpecialItemSlot::OnDestroy() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::Tweens::Kill(g);
    }
}

void HoSpecialItemSlot::HideNow() {
    gameObject()->SetActive(false);
}

// Word and image modes include their challenge forms. A mode outside the three branches changes
// nothing, so earlier content stays.
void HoSpecialItemSlot::Display(const std::vector<HoItem*>& items) {
    engine::Text* label = slotText.Get();
    if (HoPanel::IsWordMode(hoType) || HoPanel::IsChallengeWordMode(hoType)) {
        SetActive(worldSlotImage, true);
        SetActive(graphicSlotImage, false);
        std::string names;
        for (HoItem* item : items) {
            if (item == nullptr) {
                continue;
            }
            // The blank is added only once there is text, so null items leave no stray gaps: a
            // null between two items still gives one blank between their names.
            if (!names.empty()) {
                names += " ";
            }
            names += Lockit(item->Id());
        }
        if (label != nullptr) {
            label->gameObject()->SetActive(true);
            label->SetText(names);
        }
    } else if (HoPanel::IsImageMode(hoType) || HoPanel::IsChallengeImageMode(hoType)) {
        SetActive(worldSlotImage, false);
        SetActive(graphicSlotImage, true);
        if (label != nullptr) {
            label->gameObject()->SetActive(false);
        }
        engine::Image* image = slotImage.Get();
        ContentManager* content = GameManager::ContentManager.Get();
        AssetManager* assets = GameManager::AssetManager.Get();
        // The picture slot has room for one image, so only the first item of the list is shown; if
        // that entry is null, the old picture stays.
        if (image != nullptr && !items.empty() && items.front() != nullptr && content != nullptr &&
            assets != nullptr) {
            const SlotImage* hud =
                content->GetImage(GameManager::LocationId, items.front()->Id(),
                                  GameManager::SceneVersion, SlotImage::ImageType::Hud);
            engine::SpritePtr sprite =
                hud != nullptr ? assets->GetSpriteFromAtlas(GameManager::LocationId, hud->name)
                               : nullptr;
            // A missing record or sprite clears the picture, while the rectangle keeps its last
            // size because there is no sprite to measure.
            image->SetSprite(sprite);
            if (sprite) {
                image->rectTransform()->SetSizeDelta(sprite->size());
            }
        }
    } else if (hoType == HoType::Type::DIFFERENCES) {
        SetActive(worldSlotImage, true);
        SetActive(graphicSlotImage, false);
        if (label != nullptr) {
            label->gameObject()->SetActive(true);
            label->SetText(CountLabel(currentItems, maxItems));
        }
    }
}

void HoSpecialItemSlot::Create(const std::vector<HoItem*>& items, HoType::Type type) {
    hoType = type;
    maxItems = static_cast<int32_t>(items.size());
    currentItems = 0;
    Display(items);
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // A fade-out left from Clear would otherwise go on pulling alpha down to 0 after the slot
        // is shown again.
        engine::Tweens::Kill(group);
        group->alpha = 1.0f;
    }
    for (HoItem* item : items) {
        if (item != nullptr) {
            item->SetCanBeTaken(true);
        }
    }
}

// The count is capped at the total: with maxItems 3, a fourth call still leaves 3. Outside the
// differences mode an empty remaining list keeps the last names or picture in view, so the slot
// does not go blank before it fades.
void HoSpecialItemSlot::UpdateText(HoItem* item, const std::vector<HoItem*>& remaining) {
    currentItems = std::min(maxItems, currentItems + 1);
    if (hoType == HoType::Type::DIFFERENCES) {
        if (engine::Text* label = slotText.Get()) {
            label->SetText(CountLabel(currentItems, maxItems));
        }
    } else if (!remaining.empty()) {
        Display(remaining);
    }
    if (item != nullptr) {
        item->SetCanBeTaken(false);
    }
}

// Only alpha goes to 0; the object stays active and no signal is sent. HideNow is what deactivates
// it, and Create brings alpha back to 1.
void HoSpecialItemSlot::Clear() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Tweens::Kill(group);
        group->alpha = 1.0f;
        engine::UiTweens::Alpha(group, 0.0f, 0.2);
    }
}

engine::Vec3 HoSpecialItemSlot::GetHudPosition() const {
    return HoPanel::InterfaceToItemCamera(slotTransform);
}

}  // namespace game
