/*
 * Fills one list row from an item and the player's stars, and handles the tap on its product
 * button. Create runs again whenever the row is reused for another item, so it sets the visible
 * state, the id, the title and the picture anew. The id it stores in slotId is what
 * GoToMonetizrShop later reports and opens, so Create has to come before a tap.
 */
#include "game/monetizr/MonetizrSlotSettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include <fmt/format.h>

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

}  // namespace

void MonetizrSlotSettings::SetSlotStates(int32_t stars, int32_t playerAllStars) {
    // Reaching the need exactly unlocks: with 30 needed, 29 stars are locked and 30 are not.
    // Create repeats this test for its own choices, so the two must stay the same.
    const bool locked = playerAllStars < stars;
    SetActive(lockedState, locked);
    SetActive(unlockedState, !locked);
}

bool MonetizrSlotSettings::GetLockedStateActiveInHierarchy() const {
    engine::GameObject* locked = lockedState.Get();
    return locked != nullptr && locked->activeInHierarchy();
}

void MonetizrSlotSettings::Create(const MonetizrShopModel& monetizrShopModel,
                                  int32_t playerAllStars) {
    const MonetizrItem& item = monetizrShopModel.MonetizrItem;
    const bool locked = playerAllStars < item.stars;
    SetSlotStates(item.stars, playerAllStars);
    slotId = item.id;

    // Without a language manager the row shows the raw id as its title.
    std::string title = slotId;
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        title = language->GetLockit(slotId);
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    }
    engine::SpritePtr picture;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        picture = assets->GetSprite(ResourceLoader::LoaderType::OTHER, slotId);
    } else {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
    }
    // Just the state being shown is written; the hidden one may keep an earlier item's title and
    // picture until its turn.
    engine::Text* label = locked ? shopLockedSlotTitleTMP.Get() : shopUnlockedSlotTitleTMP.Get();
    engine::Image* image = locked ? shopLockedSlotItemImage.Get() : shopUnlockedSlotItemImage.Get();
    if (label != nullptr) {
        label->SetText(title);
    }
    if (image != nullptr) {
        // Also without a picture: a recycled row must not keep the last item's.
        image->SetSprite(picture);
    }
    if (!locked) {
        return;
    }
    if (engine::Text* stars = starsTMP.Get()) {
        // With 12 of 30 stars the text is "12/30" and the bar below is filled to 0.4.
        stars->SetText(fmt::format("{0}/{1}", playerAllStars, item.stars));
    }
    if (engine::Image* fill = starsFillImage.Get()) {
        // Locked means fewer stars than needed, so the need is above zero here.
        fill->SetFillAmount(static_cast<float>(playerAllStars) / static_cast<float>(item.stars));
    }
}

// Each service is checked on its own, so a missing analytics service does not keep the product
// page from opening.
void MonetizrSlotSettings::GoToMonetizrShop() {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportClickedMonetizrItem(slotId);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportClickedMonetizrItem");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportClickedMonetizrItem(slotId);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportClickedMonetizrItem");
    }
    if (MonetizrManager* monetizr = GameManager::MonetizrManager.Get()) {
        monetizr->ShowMonetizrProduct(slotId);
    } else {
        GameManager::LogEmptySlot("MonetizrManager", "ShowMonetizrProduct");
    }
}

}  // namespace game
