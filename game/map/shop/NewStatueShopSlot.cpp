/*
 * Runs one statue's slot in the shop: its texts and pictures, which of its states is shown, buying
 * it and flying to its sector. Create copies the statue's data, counts the stars and then picks
 * the state from that count, so that order matters. Buy charges, grants and saves everything
 * before the camera flight, which is only for show. Both flights start after the top window is
 * removed, so their callbacks carry copies and do not touch the slot.
 */
#include "game/map/shop/NewStatueShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/map/MapServices.h"
#include "game/map/shop/ShopSprites.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

namespace game {
namespace {

// The id of the main shop's tutorial, which decides the tab a short purchase opens.
constexpr const char* kMainShopTutorialId = "mainshoptrigger";

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

// Keeps the aspect, so statue pictures of different shapes are not stretched.
void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
    if (engine::Image* i = image.Get()) {
        i->SetSprite(sprite);
        i->preserveAspect = true;
    }
}

void RemoveTopWindow() {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

// Flies the camera to the sector with its taps off; without a map or that
// sector there is nothing to wait for.
void FlyTo(const std::string& sectorId, std::function<void()> onDone) {
    MapController* map = MapServices::Map("GoToSectorWithAnimation");
    if (map == nullptr || map->GetSector(sectorId) == nullptr) {
        // The callback runs at once, inside this call, and the sector taps are left as they were.
        onDone();
        return;
    }
    // Nothing here turns the taps back on; each callback given to FlyTo has to do it, or the
    // sectors stay dead to touch.
    map->SetColliderEnabledForAllSectors(false);
    map->GoToSectorWithAnimation(sectorId, std::move(onDone));
}

}  // namespace

// Fills the labels and pictures of all four states, since RefreshState only switches their objects
// on and off.
void NewStatueShopSlot::Create(const MapDecoration& data,
                               std::shared_ptr<MultiShopModel::Events> actions) {
    _data = data;
    _actions = std::move(actions);
    const std::string title = MapServices::Lockit(_data.Id);
    // The picture is named after the sector, not the statue: "sector_3" gives "sector_3_bg_img".
    const engine::SpritePtr picture = ShopSprites::Statue(_data.SectorId + "_bg_img");
    std::string prestige;
    // The first reward is the prestige one by position: a value of 50 shows "+50". Any other type
    // there leaves the text empty, which also clears an older one.
    if (!_data.Rewards.empty() && _data.Rewards[0].Type == Config::Resources::PRESTIGE) {
        prestige = fmt::format("+{0}", _data.Rewards[0].Value);
    }
    std::string energy;
    // The second position is for the energy limit, and the size is checked before it is read.
    if (_data.Rewards.size() > 1 &&
        _data.Rewards[1].Behaviour == MapDecorationData::SpecialBehaviour::IncreaseEnergyLimit) {
        energy = fmt::format("+{0}", _data.Rewards[1].Value);
    }
    for (const auto* t : {&_lockedStarsTitleText, &_lockedSectorTitleText, &_readyToBuyTitleText,
                          &_ownedTitleText}) {
        SetText(*t, title);
    }
    for (const auto* i : {&_lockedStarsStatueImage, &_lockedSectorStatueImage,
                          &_readyToBuyStatueImage, &_ownedStatueImage}) {
        SetSprite(*i, picture);
    }
    for (const auto* t :
         {&_lockedStarsPrestigeRewardValueText, &_lockedSectorPrestigeRewardValueText,
          &_readyToBuyPrestigeRewardValueText, &_ownedPrestigeRewardValueText}) {
        SetText(*t, prestige);
    }
    for (const auto* t : {&_lockedStarsEnergyRewardValueText, &_lockedSectorEnergyRewardValueText,
                          &_readyToBuyEnergyRewardValueText, &_ownedEnergyRewardValueText}) {
        SetText(*t, energy);
    }
    if (engine::Button* buy = _buyButton.Get()) {
        buy->gameObject()->SetName("BuyButton_" + _data.Id);
    }
    if (engine::Button* go = _goToSectorButton.Get()) {
        go->gameObject()->SetName("GoToSectorButton_" + _data.Id);
    }
    // Must run before RefreshState, which compares the star counts stored here.
    UpdateStarsPanel();
    SetCostValue();
    RefreshState();
}

void NewStatueShopSlot::UpdateStarsPanel() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    stars_ = player != nullptr ? player->GetAllStars(GameManager::MapId) : 0;
    starsRequired_ = MapDecorationManager::StarsRequired(_data);
    SetText(_starsCounterText, fmt::format("{0}/{1}", stars_, starsRequired_));
    if (engine::Image* fill = _starsFillImage.Get()) {
        // With 30 of 40 stars the bar is 0.75 full. A statue that needs no stars shows a full bar,
        // which also avoids dividing by zero.
        fill->SetFillAmount(starsRequired_ > 0 ? static_cast<float>(stars_) /
                                                     static_cast<float>(starsRequired_)
                                               : 1.0f);
    }
    const bool unlocked =
        player != nullptr && player->IsSectorUnlocked(GameManager::MapId, _data.SectorId);
    engine::IoSystem* io = engine::IoSystem::Current();
    // Written once, when the statue first has its stars and its sector. A key that exists is left
    // alone whatever its value, so later refreshes do not overwrite it.
    if (stars_ >= starsRequired_ && unlocked && io != nullptr && !io->prefs().HasKey(_data.Id)) {
        io->prefs().SetInt(_data.Id, 0);
        io->prefs().Save();
    }
}

void NewStatueShopSlot::SetCostValue() {
    SetText(_statueCostValueText, fmt::format("{0}", _data.Price));
    if (engine::Image* icon = _costCurrencyImage.Get()) {
        icon->SetSprite(_data.Currency == Config::Resources::SPECIAL_CURRENCY
                            ? ShopSprites::Resource("crystal")
                            : ShopSprites::ResourceIcon(_data.Currency));
    }
}

// Bought overrides the other states. Ready to buy needs enough stars and an unlocked sector.
// Without the managers the statue counts as not bought and its sector as locked.
void NewStatueShopSlot::RefreshState() {
    const MapDecorationManager* statues = GameManager::MapDecorationManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const bool bought = statues != nullptr && statues->IsStatueBought(_data.Id);
    const bool unlocked =
        player != nullptr && player->IsSectorUnlocked(GameManager::MapId, _data.SectorId);
    const bool stars = stars_ >= starsRequired_;
    SetActive(_ownedState, bought);
    SetActive(_lockedStarsState, !bought && (!stars || !unlocked));
    SetActive(_lockedSectorState, !bought && stars && !unlocked);
    SetActive(_readyToBuyState, !bought && stars && unlocked);
}

void NewStatueShopSlot::OpenInfoPopup() {
    // Both the shared events and the handler inside them may be unset; calling an empty handler
    // would throw.
    if (_actions && _actions->OnOpenInfo) {
        _actions->OnOpenInfo();
    }
}

// The checks come first and change nothing, so a refused purchase costs nothing. After that the
// order is charge, record, report, energy, reward, save and flight.
void NewStatueShopSlot::Buy() {
    MapServices::PlaySound("button_click");
    PlayerManager* player = MapServices::Player("AddResource");
    MapDecorationManager* statues = GameManager::MapDecorationManager.Get();
    if (player == nullptr) {
        return;
    }
    if (statues == nullptr) {
        GameManager::LogEmptySlot("MapDecorationManager", "BuyStatue");
        return;
    }
    // Stops a second tap from charging for a statue already owned.
    if (statues->IsStatueBought(_data.Id)) {
        return;
    }
    const int32_t have = player->GetResource(_data.Currency);
    if (have < _data.Price) {
        // Only a lack of SPECIAL_CURRENCY opens the shop; for other currencies the tap ends here.
        if (_data.Currency != Config::Resources::SPECIAL_CURRENCY) {
            return;
        }
        const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
        const bool shopTutorialDone =
            tutorial != nullptr && tutorial->IsTutorialCompleted(kMainShopTutorialId);
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            using C = ShopItemEnums::Category;
            // With a price of 100 and 70 owned, the shop opens on the special currency with the
            // missing 30. Until its tutorial is done it opens on the main currency with -1 instead
            // of an amount.
            if (shopTutorialDone) {
                ui->ShowMainShopWindow(static_cast<int32_t>(C::SPECIAL_CURRENCY),
                                       _data.Price - have);
            } else {
                ui->ShowMainShopWindow(static_cast<int32_t>(C::MAIN_CURRENCY), -1);
            }
        }
        return;
    }
    // A copy, because removing the window below may destroy this slot and its _data.
    const MapDecoration statue = _data;
    player->AddResource(statue.Currency, -statue.Price, std::string(), true, false, false);
    statues->BuyStatue(statue.Id);
    MapServices::ReportToBoth("ReportMapDecorationBought", [&](AnalyticsReporter& r) {
        r.ReportMapDecorationBought(statue.Id);
    });
    RemoveTopWindow();
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        // Comes after BuyStatue, so the new limit can take this statue into account.
        energy->ComputeMaxEnergyLimit(false);
        const ShopManager* shop = GameManager::ShopManager.Get();
        // For a player who owns the permanent energy, its effect is applied again after the limit
        // is recomputed.
        if (shop != nullptr && shop->SaveData().pernamentEnergy) {
            energy->ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
        }
    } else {
        GameManager::LogEmptySlot("EnergyManager", "ComputeMaxEnergyLimit");
    }
    // The statue, its energy and its prestige are the player's from here on, saved now:
    // a scene change or a kill during the flight loses none of it; the flight only shows it.
    if (!statue.Rewards.empty() && statue.Rewards[0].Type != Config::Resources::NONE &&
        statue.Rewards[0].Value > 0) {
        // Only the first reward is paid as a resource; an energy limit in the second is left to
        // the recomputation above.
        player->AddResource(statue.Rewards[0].Type, statue.Rewards[0].Value, std::string(), true,
                            false, true);
    }
    // One save after the charge, the statue and the reward, so they are stored together.
    player->SaveData();
    // The statue is captured by value and ShowPurchased gets all it needs from it, so the slot
    // need not survive the flight.
    FlyTo(statue.SectorId, [statue] { ShowPurchased(statue); });
}

void NewStatueShopSlot::ShowPurchased(const MapDecoration& statue) {
    // Looked up again instead of kept from before the flight, as the map may be gone by then.
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        return;
    }
    MapSector* sector = map->GetSector(statue.SectorId);
    if (sector != nullptr) {
        sector->ShowStatueAfterPurchase();
    }
    // Outside the sector check, so the taps FlyTo turned off come back even if the sector is not
    // found.
    map->SetColliderEnabledForAllSectors(true);
    if (sector != nullptr && !statue.Rewards.empty() &&
        statue.Rewards[0].Type != Config::Resources::NONE && statue.Rewards[0].Value > 0) {
        const engine::Vec3 at = sector->GetTooltipPosition(TooltipData::TooltipType::Unlock);
        // Only shows the reward dropping; Buy has already credited it under the same conditions,
        // so it must not be added again here.
        map->MakeDropAnimation(statue.Rewards[0].Type, statue.Rewards[0].Value,
                               {at.x, at.y, 0.0f}, false);
    }
}

void NewStatueShopSlot::GoToLockedSector() {
    MapServices::PlaySound("button_click");
    // Copied before the window is removed, since the slot may go with it.
    const std::string sectorId = _data.SectorId;
    RemoveTopWindow();
    FlyTo(sectorId, [sectorId] {
        if (MapController* map = GameManager::MapController.Get()) {
            map->SetColliderEnabledForAllSectors(true);
        }
        // Set before the unlock window opens, as that call is not told which sector is meant.
        GameManager::SectorId = sectorId;
        const PlayerManager* player = GameManager::PlayerManager.Get();
        // True for a sector being played, except the two named: "sector_5" in play gives true,
        // "sector_3" gives false.
        const bool superPlay = player != nullptr && player->IsPlayingSector(sectorId) &&
                               sectorId != "sector_3" && sectorId != "sector_16";
        if (UIController* ui = MapServices::Ui("ShowSectorUnlockWindow")) {
            ui->ShowSectorUnlockWindow(superPlay);
        }
    });
}

}  // namespace game
