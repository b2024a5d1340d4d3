/*
 * Holds the widget references, entry points and state of one hangar row. BuildTemplate creates the
 * widgets for the five looks and stores them in the public references, with one root object and
 * one Header for each look. Create then receives the flying object's record and the shared shop
 * events. The row's buttons lead to Buy, FinishBuilding, Deploy, Store, Sell and OpenInfoPopup,
 * while the private part keeps the record, the current state and the timer subscriptions between
 * those calls.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/shop/ui/MultiShopModel.h"

#include <cstdint>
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

// The hangar row of one flying object, in one of five looks: locked by stars,
// ready to buy, building, ready to deploy, or owned (on the map).
class FlyingObjectShopSlot final : public engine::Component {
public:
    enum class State { Locked, ReadyToBuy, Building, ReadyToDeploy, Owned };

    // The header every look repeats.
    struct Header {
        // BuildLook fills these seven references once per look. The looks do not share widgets, so
        // text set through one Header leaves the other four unchanged.
        engine::Ref<engine::Text> title;
        engine::Ref<engine::Image> objectImage;
        engine::Ref<engine::Text> rewardsTitle;
        engine::Ref<engine::Text> currencyValue;
        engine::Ref<engine::Text> resourcesValue;
        // The icons of the two reward rows shown.
        engine::Ref<engine::Image> currencyIcon;
        engine::Ref<engine::Image> resourcesIcon;
    };

    // Root of the locked look. Its widgets are children of this object, so switching it on or off
    // shows or hides them together; the other four roots work the same way.
    engine::Ref<engine::GameObject> _lockedState;
    Header _locked;
    engine::Ref<engine::Text> _lockedBuildTimerText;
    engine::Ref<engine::Image> _starsFillImage;
    engine::Ref<engine::Text> _starsCounterText;

    engine::Ref<engine::GameObject> _readyToBuyState;
    Header _readyToBuy;
    engine::Ref<engine::Text> _readyToBuyBuildTimerText;
    // The template puts both price buttons at the same spot, so a row that shows one has to hide
    // the other.
    engine::Ref<engine::Button> _mainCurrencyButton;
    engine::Ref<engine::Text> _mainCurrencyCostValueText;
    engine::Ref<engine::Button> _specialCurrencyButton;
    engine::Ref<engine::Text> _specialCurrencyCostValueText;

    engine::Ref<engine::GameObject> _buildingState;
    Header _building;
    engine::Ref<engine::Text> _buildingBuildTimerText;
    engine::Ref<engine::Image> _buildingTimerFillImage;
    engine::Ref<engine::Text> _finishBuildingTitleText;
    engine::Ref<engine::Text> _finishBuildingCostValueText;
    engine::Ref<engine::Button> _finishButton;

    engine::Ref<engine::GameObject> _readyToDeployState;
    Header _readyToDeploy;
    engine::Ref<engine::Button> _readyToDeployButton;

    engine::Ref<engine::GameObject> _ownedState;
    Header _owned;
    // Parent of the reward countdown text and bar, which lets both be hidden without touching the
    // store and sell buttons.
    engine::Ref<engine::GameObject> _topTimer;
    engine::Ref<engine::Text> _ownedRewardTimerText;
    engine::Ref<engine::Image> _ownedRewardFillImage;
    engine::Ref<engine::Button> _storeButton;
    engine::Ref<engine::Button> _sellButton;

    void Create(const FlyingObject& data, std::shared_ptr<MultiShopModel::Events> actions);

    void Buy();
    // The guided first purchase: it never fails for lack of money.
    void BuyInTutorial();
    void FinishBuilding();
    void Deploy();
    void Store();
    void Sell();
    void OpenInfoPopup();

    int32_t ComputeBuildingCost(int32_t seconds) const;
    // Takes the rate as an argument instead of reading it from a row, so a cost can be worked out
    // without a slot.
    static int32_t ComputeBuildingCost(float timeToSpecialCurrency, int32_t seconds);

    State CurrentState() const { return state_; }
    const FlyingObject& Data() const { return _contentData; }
    int32_t AvailablePath() const { return _availablePath; }

    static FlyingObjectShopSlot* BuildTemplate(engine::RectTransform* row);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetHeader(const Header& header);
    void PickState();
    void Show(State state);
    void ShowLocked();
    void ShowReadyToBuy();
    void ShowBuilding();
    void ShowReadyToDeploy();
    void ShowOwned();
    void UpdateBuildView(int32_t seconds);
    void UpdateRewardView(int32_t seconds);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);
    void OnFlyingObjectsLoaded();
    void OnFlyingObjectsNotLoaded();
    void StopListeningToBundle();

    FlyingObject _contentData;
    std::shared_ptr<MultiShopModel::Events> _actions;
    std::string _rewardId;
    int32_t _availablePath = -1;
    State state_ = State::Locked;
    bool created_ = false;
    engine::Subscription tick_;
    engine::Subscription timeEnd_;
};

}  // namespace game
