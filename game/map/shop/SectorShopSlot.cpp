/*
 * Fills the sector row and carries out the instant upgrade. Create copies the next level's data
 * into the members, and the Update methods draw from them; while the row is enabled, a change in a
 * needed resource redraws the price and the materials. InstantUpgrade checks the price, closes the
 * window and starts the camera flight, and OnInstantUpgrade then charges the player and upgrades.
 * That last step is static and works from the sector id alone, so it does not need the row to
 * exist still.
 */
#include "game/map/shop/SectorShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/shop/SectorResourceSlot.h"
#include "game/map/shop/SectorViewShop.h"
#include "game/map/shop/ShopSprites.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace game {
namespace {

// Accepts an empty reference, so a row that lacks one of these objects can still be filled.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

// The first character in upper case; a first character outside ASCII stays.
void UpperFirst(std::string& text) {
    if (!text.empty()) {
        // std::toupper is defined only for unsigned char values and EOF, while a plain char may be
        // negative.
        const auto c = static_cast<unsigned char>(text.front());
        if (c < 0x80) {
            text.front() = static_cast<char>(std::toupper(c));
        }
    }
}

// A missing content manager or record gives 0, so such a material adds nothing to the upgrade
// price.
int32_t ResourcePrice(Config::Resources type) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* r = content != nullptr ? content->GetResource(type) : nullptr;
    return r != nullptr ? r->price : 0;
}

// Takes the shortfall, not the full price: with a price of 30 and 12 held, lacking is 18.
void OpenPremiumShop(int32_t lacking) {
    if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
        ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                               lacking);
    }
}

}  // namespace

// The callback holds a plain pointer to this row, so the subscription must not outlast it;
// OnDisable ends it.
void SectorShopSlot::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ = events->OnResourceChanged.Subscribe(
            [this](Config::Resources r, const std::string& s, bool a) { OnResourceChanged(r, s, a); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceChanged");
    }
}

void SectorShopSlot::OnDisable() {
    resourceChanged_.Reset();
}

void SectorShopSlot::Create(const MultiShopModel::SectorParams& sectorData,
                            std::shared_ptr<MultiShopModel::Events> actions) {
    _sectorData = sectorData;
    _actions = std::move(actions);
    // Returns before the next level is read, so members from an earlier Create keep their values.
    // OnResourceChanged and InstantUpgrade therefore test this flag before using them.
    if (_sectorData.NoUpgradeAvailable) {
        SetActive(_readyToUpgradeState, false);
        SetActive(_noUpgradeAvailableState, true);
        return;
    }
    SetActive(_noUpgradeAvailableState, false);
    SetActive(_readyToUpgradeState, true);
    const std::string& map = GameManager::MapId;
    const std::string& id = _sectorData.SectorId;
    if (engine::Button* button = _upgradeButton.Get()) {
        button->gameObject()->SetName("UpgradeButton_" + id);
    }
    if (const UpgradeManager* upgrades = MapServices::Upgrades("GetNextUpgradeLevel")) {
        _nextUpgradeLevel = upgrades->GetNextUpgradeLevel(map, id);
        const SectorUpgrade* next = upgrades->GetNextUpgradeLevelData(map, id);
        // The record is copied, so the row does not hold on to the manager's pointer; with no next
        // level an empty record takes its place.
        _nextUpgradeData = next != nullptr ? *next : SectorUpgrade{};
        _nextUpgradeRewards = upgrades->GetNextUpgradeLevelRewards(map, id);
        _nextUpgradeResources = upgrades->GetNextUpgradeLevelResources(map, id);
    } else {
        // Without the manager, a reused row must not show the previous sector's rewards or
        // materials.
        _nextUpgradeData = SectorUpgrade{};
        _nextUpgradeRewards.clear();
        _nextUpgradeResources.clear();
    }
    if (engine::Text* name = _sectorNameText.Get()) {
        name->SetText(MapServices::Lockit(id));
    }
    // Has to follow the reads above, because the view is created from the next level's data and
    // number.
    UpdateSectorView();
    if (engine::Image* reward = _rewardImage.Get()) {
        reward->SetSprite(ShopSprites::ResourceIcon(Config::Resources::PRESTIGE));
    }
    if (engine::Text* value = _rewardValueText.Get()) {
        // Only the first reward is shown, for example "+50" for a value of 50; an empty list
        // clears the text.
        value->SetText(_nextUpgradeRewards.empty()
                           ? std::string()
                           : fmt::format("+{0}", _nextUpgradeRewards.front().value));
    }
    if (engine::Text* level = _levelText.Get()) {
        std::string text = MapServices::Lockit("level_value");
        // Fills the placeholder by hand: "level {0}" with level 4 becomes "level 4", then "Level
        // 4". A text without the placeholder is shown without the number.
        const size_t at = text.find("{0}");
        if (at != std::string::npos) {
            text.replace(at, 3, std::to_string(_nextUpgradeLevel));
        }
        UpperFirst(text);
        level->SetText(text);
    }
    UpdateUpgradeCost();
    UpdateResourceList();
    SetActive(_infoPanel, false);
}

void SectorShopSlot::UpdateSectorView() {
    bool found = false;
    for (const auto& ref : _sectorViews) {
        SectorViewShop* view = ref.Get();
        if (view == nullptr) {
            continue;
        }
        // Each view is hidden before the comparison, so the picture of a sector shown earlier does
        // not stay behind.
        view->Hide();
        if (view->SectorId() == _sectorData.SectorId) {
            view->Create(_nextUpgradeData, _nextUpgradeLevel);
            view->Show();
            found = true;
        }
    }
    if (!found) {
        engine::Log::Debug("shop: the sector row has no picture holder for {}",
                           _sectorData.SectorId);
    }
}

// Adds the cost of the upgrade time and the price of the materials the player lacks. With 10
// needed, 4 held and a unit price of 3, that material adds 18; with 10 or more held it adds
// nothing. The held part is not priced here, as OnInstantUpgrade takes it from the stock.
int32_t SectorShopSlot::ComputeUpgradeCost(const std::string& sectorId) {
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    if (upgrades == nullptr) {
        GameManager::LogEmptySlot("UpgradeManager", "GetNextUpgradeLevelData");
        return 0;
    }
    const SectorUpgrade* next = upgrades->GetNextUpgradeLevelData(GameManager::MapId, sectorId);
    int64_t price = Helper::GetUpgradeCost(next != nullptr ? next->time : 0);
    for (const SectorUpgradeResource& row :
         upgrades->GetNextUpgradeLevelResources(GameManager::MapId, sectorId)) {
        const int64_t have = MapServices::Have(row.type);
        if (have < row.value) {
            // Widened before multiplying: 50000 times 100000 is 5000000000, which does not fit in
            // 32 bits.
            price += static_cast<int64_t>(ResourcePrice(row.type)) * (row.value - have);
        }
    }
    // Keeps the narrowing cast in range: a sum of 5000000000 becomes 2147483647, and a negative
    // one becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
}

int32_t SectorShopSlot::ComputeUpgradeCost() const {
    return ComputeUpgradeCost(_sectorData.SectorId);
}

// The price depends on the stock, so it is computed afresh on each call.
void SectorShopSlot::UpdateUpgradeCost() {
    if (engine::Text* price = _currencyPriceText.Get()) {
        price->SetText(fmt::format("{0}", ComputeUpgradeCost()));
    }
    if (engine::Image* icon = _currencyImage.Get()) {
        icon->SetSprite(ShopSprites::Resource("crystal"));
    }
}

void SectorShopSlot::UpdateResourceList() {
    // Lines from an earlier fill are hidden first, since the new list may be shorter or have zero
    // amounts.
    for (size_t k = 0; k < _resourceSlots.size(); ++k) {
        if (SectorResourceSlot* line = _resourceSlots[k].Get()) {
            line->Hide();
        }
    }
    for (size_t k = 0; k < _nextUpgradeResources.size(); ++k) {
        if (k >= _resourceSlots.size()) {
            engine::Log::Warn("shop: the sector row shows {} of {} material lines",
                              _resourceSlots.size(), _nextUpgradeResources.size());
            break;
        }
        SectorResourceSlot* line = _resourceSlots[k].Get();
        if (line == nullptr) {
            continue;
        }
        const SectorUpgradeResource& row = _nextUpgradeResources[k];
        // Shows what will leave the stock, not the full need: with 10 needed and 4 held the line
        // reads "-4", and the other 6 are part of the price.
        const int32_t amount = std::min(MapServices::Have(row.type), row.value);
        line->Create(row.type, amount);
        // With none held there is nothing to take, so the line stays hidden and the price covers
        // the whole need.
        if (amount != 0) {
            line->Show();
        }
    }
}

void SectorShopSlot::OnResourceChanged(Config::Resources resource, const std::string&, bool) {
    if (_sectorData.NoUpgradeAvailable) {
        return;
    }
    // One match is enough, as the two updates redraw the price and all the lines; other resources
    // change neither.
    for (const SectorUpgradeResource& row : _nextUpgradeResources) {
        if (row.type == resource) {
            UpdateUpgradeCost();
            UpdateResourceList();
            return;
        }
    }
}

void SectorShopSlot::OpenInfoPopup() {
    if (_actions && _actions->OnOpenInfo) {
        _actions->OnOpenInfo();
    }
}

void SectorShopSlot::InstantUpgrade() {
    MapServices::PlaySound("button_click");
    if (_sectorData.NoUpgradeAvailable || _sectorData.SectorId.empty()) {
        return;
    }
    // Computed again instead of read from the label, so the check uses the present stock.
    const int32_t price = ComputeUpgradeCost();
    const int32_t have = MapServices::Have(Config::Resources::SPECIAL_CURRENCY);
    if (have < price) {
        OpenPremiumShop(price - have);
        return;
    }
    // Copied before the window closes, because closing may destroy this row. Nothing after this
    // point uses a member, and the flight's callback captures the copy.
    const std::string sectorId = _sectorData.SectorId;
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
    MapController* map = MapServices::Map("GoToSectorWithAnimation");
    if (map == nullptr || map->GetSector(sectorId) == nullptr) {
        // No flight to wait for: the upgrade goes ahead at once.
        OnInstantUpgrade(sectorId);
        return;
    }
    // Sector colliders stay off during the flight; OnInstantUpgrade turns them on again when it
    // ends.
    map->SetColliderEnabledForAllSectors(false);
    map->GoToSectorWithAnimation(sectorId, [sectorId] { OnInstantUpgrade(sectorId); });
}

void SectorShopSlot::OnInstantUpgrade(const std::string& sectorId) {
    // Comes before the early returns below, or a purchase that stops there would leave the
    // sectors' colliders off. When there was no flight it changes nothing that matters.
    if (MapController* map = GameManager::MapController.Get()) {
        map->SetColliderEnabledForAllSectors(true);
    }
    GameManager::SectorId = sectorId;
    PlayerManager* player = MapServices::Player("AddResource");
    UpgradeManager* upgrades = MapServices::Upgrades("StartInstantUpgrade");
    // The level is checked again as well, since nothing has been charged yet and the sector may
    // have no next level by now.
    if (player == nullptr || upgrades == nullptr ||
        !upgrades->HasNextUpgradeLevel(GameManager::MapId, sectorId)) {
        return;
    }
    // The stock may have changed during the flight: the price is taken again, and a
    // price that grew past the premium currency held buys nothing.
    const int32_t price = ComputeUpgradeCost(sectorId);
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    if (have < price) {
        OpenPremiumShop(price - have);
        return;
    }
    // Read before the upgrade starts, since afterwards the next level, and so its materials, would
    // be a different one.
    const std::vector<SectorUpgradeResource> rows =
        upgrades->GetNextUpgradeLevelResources(GameManager::MapId, sectorId);
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -price, std::string(), true, false,
                        false);
    for (const SectorUpgradeResource& row : rows) {
        // Takes at most what is held: with 4 of 10 in stock it takes 4, the other 6 having been
        // paid for in the price. A zero amount is skipped.
        const int32_t take = std::min(player->GetResource(row.type), row.value);
        if (take > 0) {
            player->AddResource(row.type, -take, std::string(), true, false, false);
        }
    }
    upgrades->StartInstantUpgrade(GameManager::MapId, sectorId);
    // Saved after both the payment and the upgrade call, so the save does not record the one
    // without the other.
    player->SaveData();
    MapServices::ReportToBoth("ReportSpendSpecialCurrency", [](AnalyticsReporter& r) {
        r.ReportSpendSpecialCurrency("upgrade_sector_shop");
    });
}

}  // namespace game
