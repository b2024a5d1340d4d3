/*
 * Declares the shop row component for one map decoration. BuildTemplate creates the row's objects,
 * stores references to them in the public fields, one group per look, and links the buttons to
 * Buy, GoToLockedSector and OpenInfoPopup. It leaves the four looks inactive. Create takes the
 * decoration and the shared callbacks, so it belongs after BuildTemplate.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/MapDecorationRecords.h"
#include "game/shop/ui/MultiShopModel.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The statue row of the internal shop, in one of four looks: locked by stars,
// locked by its sector (over the stars look), ready to buy, or owned.
class NewStatueShopSlot final : public engine::Component {
public:
    // Root object of the look; switching it shows or hides all the parts grouped with it.
    engine::Ref<engine::GameObject> _lockedStarsState;
    engine::Ref<engine::Text> _lockedStarsTitleText;
    engine::Ref<engine::Image> _lockedStarsStatueImage;
    engine::Ref<engine::Text> _lockedStarsPrestigeRewardValueText;
    engine::Ref<engine::Text> _lockedStarsEnergyRewardValueText;
    // A horizontally filled image, so progress shows through its fill amount and not its width.
    engine::Ref<engine::Image> _starsFillImage;
    engine::Ref<engine::Text> _starsCounterText;

    // This root carries its own full-size backing, which covers the stars look beneath it.
    engine::Ref<engine::GameObject> _lockedSectorState;
    engine::Ref<engine::Text> _lockedSectorTitleText;
    engine::Ref<engine::Image> _lockedSectorStatueImage;
    engine::Ref<engine::Text> _lockedSectorPrestigeRewardValueText;
    engine::Ref<engine::Text> _lockedSectorEnergyRewardValueText;

    engine::Ref<engine::GameObject> _readyToBuyState;
    engine::Ref<engine::Text> _readyToBuyTitleText;
    engine::Ref<engine::Image> _readyToBuyStatueImage;
    engine::Ref<engine::Text> _readyToBuyPrestigeRewardValueText;
    engine::Ref<engine::Text> _readyToBuyEnergyRewardValueText;
    engine::Ref<engine::Text> _statueCostValueText;

    engine::Ref<engine::GameObject> _ownedState;
    engine::Ref<engine::Text> _ownedTitleText;
    engine::Ref<engine::Image> _ownedStatueImage;
    engine::Ref<engine::Text> _ownedPrestigeRewardValueText;
    engine::Ref<engine::Text> _ownedEnergyRewardValueText;

    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _goToSectorButton;
    engine::Ref<engine::Image> _costCurrencyImage;

    void Create(const MapDecoration& data, std::shared_ptr<MultiShopModel::Events> actions);
    void Buy();
    void GoToLockedSector();
    void OpenInfoPopup();
    void UpdateStarsPanel();
    void SetCostValue();
    void RefreshState();

    // Refers to the row's own record, so the result must not outlive the row.
    const MapDecoration& Data() const { return _data; }

    static NewStatueShopSlot* BuildTemplate(engine::RectTransform* row);

private:
    // The flight's end after a purchase that was already recorded and saved.
    static void ShowPurchased(const MapDecoration& statue);

    // Held by value, so the row does not depend on how long the caller keeps its record.
    MapDecoration _data;
    // Shared ownership keeps the callbacks alive while the row holds them.
    std::shared_ptr<MultiShopModel::Events> _actions;
    int32_t stars_ = 0;
    int32_t starsRequired_ = 0;
};

}  // namespace game
