/*
 * Draws one item of the fixed bundle into the slot's widgets, showing either an amount or a
 * duration according to InfinityEnergy and passing over widgets that are absent.
 */
#include "game/promotions/SpecialPromotionSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/promotions/SpecialPromotionData.h"

#include <string>

namespace game {

void SpecialPromotionSlot::Make(const SpecialPromotionItemData& item) {
    if (engine::Image* image = _rewardImage.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            // Only a sprite that was found changes the image; otherwise the earlier picture and
            // colour stay.
            if (engine::SpritePtr sprite = assets->GetSprite(
                    ResourceLoader::LoaderType::SPECIAL_PROMOTIONS, item.IconName)) {
                image->SetSprite(std::move(sprite));
                image->SetColor(engine::Color::White());
            }
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
    if (engine::Text* amount = _amountText.Get()) {
        // Set both ways because the window calls Make again on each fill, and the item before may
        // have hidden this text.
        amount->gameObject()->SetActive(!item.InfinityEnergy);
        if (!item.InfinityEnergy) {
            // Appended, not "x" + text: GCC 12 warns falsely on that form.
            std::string text(1, 'x');
            text += std::to_string(item.Amount);
            amount->SetText(text);
        }
    }
    engine::Text* time = _timeAmountText.Get();
    engine::Text* unlimited = _unlimitedText.Get();
    // The two labels work as a pair: if either is absent, neither is touched. The picture and
    // amount are already done by then.
    if (time == nullptr || unlimited == nullptr) {
        return;
    }
    time->gameObject()->SetActive(item.InfinityEnergy);
    unlimited->gameObject()->SetActive(item.InfinityEnergy);
    if (item.InfinityEnergy) {
        // Integer division keeps whole hours only: 7200 seconds give "2" and 5400 give "1".
        const std::string hours = std::to_string(item.InfinityEnergyDuration / 3600);
        if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
            time->SetText(language->GetLockit("hours", {hours}));
        } else {
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
            time->SetText(hours);
        }
    }
}

}  // namespace game
