#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/Config.h"
#include "game/shop/ui/MultiShopModel.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SectorResourceSlot;
class SectorViewShop;

// The sector row of the internal shop: an unlocked sector's next level, bought
// at once for premium currency after the camera flies to the sector.
class SectorShopSlot final : public engine::Component {
public:
    engine::Ref<engine::GameObject> _noUpgradeAvailableState;
    engine::Ref<engine::GameObject> _readyToUpgradeState;
    engine::Ref<engine::Text> _sectorNameText;
    std::vector<engine::Ref<SectorViewShop>> _sectorViews;
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _currencyPriceText;
    engine::Ref<engine::Image> _currencyImage;
    engine::Ref<engine::GameObject> _infoPanel;
    std::vector<engine::Ref<SectorResourceSlot>> _resourceSlots;
    engine::Ref<engine::Button> _upgradeButton;

    void Create(const MultiShopModel::SectorParams& sectorData,
                std::shared_ptr<MultiShopModel::Events> actions);
    // The buy button.
    void InstantUpgrade();
    // The info button.
    void OpenInfoPopup();
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);
    int32_t ComputeUpgradeCost() const;
    // The same price for any sector's next level as the player's stock stands now.
    static int32_t ComputeUpgradeCost(const std::string& sectorId);
    void UpdateSectorView();
    void UpdateUpgradeCost();
    void UpdateResourceList();
    // The end of the camera flight: the price is taken again and paid only when covered.
    static void OnInstantUpgrade(const std::string& sectorId);

    const MultiShopModel::SectorParams& SectorData() const { return _sectorData; }
    int32_t NextUpgradeLevel() const { return _nextUpgradeLevel; }

    static SectorShopSlot* BuildTemplate(engine::RectTransform* row);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MultiShopModel::SectorParams _sectorData;
    std::shared_ptr<MultiShopModel::Events> _actions;
    int32_t _nextUpgradeLevel = 0;
    SectorUpgrade _nextUpgradeData;
    std::vector<SectorUpgradeReward> _nextUpgradeRewards;
    std::vector<SectorUpgradeResource> _nextUpgradeResources;
    engine::Subscription resourceChanged_;
};

}  // namespace game
