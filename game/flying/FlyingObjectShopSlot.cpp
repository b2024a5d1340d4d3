/*
 * Runs one row of the flying object shop: it shows a single object in one of five states and
 * carries out the player's taps on it. Create brings in the content, and PickState chooses the
 * first state from what the manager and the timers report; later actions switch the state directly
 * through the matching Show method. Timer signals refresh the countdown in view and complete a
 * finished build. Deploying takes two steps: a path is reserved while the asset bundle loads, then
 * one of two callbacks places the object or gives the path back.
 */
#include "game/flying/FlyingObjectShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectsBundleWait.h"
#include "game/map/MapServices.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/shop/ShopSprites.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace game {

namespace {

// An empty reference is skipped, so a row whose layout lacks a part still works; the three helpers
// below keep the same rule.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

// Switches the game object that holds the component, not the component itself.
template <typename T>
void SetActiveOf(const engine::Ref<T>& c, bool active) {
    if (T* t = c.Get()) {
        t->gameObject()->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

void SetFill(const engine::Ref<engine::Image>& image, float value) {
    if (engine::Image* i = image.Get()) {
        i->SetFillAmount(value);
    }
}

// "{0}" of a lockit text replaced; a text without it gets the value after a space.
std::string WithValue(std::string text, const std::string& value) {
    const std::string slot = "{0}";
    // Only the first slot is replaced: "Time: {0}" with "2h" gives "Time: 2h", while plain "Time"
    // gives "Time 2h".
    if (size_t at = text.find(slot); at != std::string::npos) {
        return text.replace(at, slot.size(), value);
    }
    return text + " " + value;
}

// Logs the name of the call that cannot be made when the slot is empty. The result may still be
// null, so callers must test it.
FlyingObjectManager* Manager(const char* call) {
    FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    if (manager == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", call);
    }
    return manager;
}

void Save() {
    if (PlayerManager* player = MapServices::Player("SaveData")) {
        player->SaveData();
    }
}

// The main shop at the tab of a currency, asking for what is missing.
void OpenMainShop(Config::Resources currency, int32_t missing) {
    using C = ShopItemEnums::Category;
    // Every currency other than the main one lands on the special currency tab, so a caller must
    // rule out other resources first, as Buy does.
    const C tab =
        currency == Config::Resources::MAIN_CURRENCY ? C::MAIN_CURRENCY : C::SPECIAL_CURRENCY;
    if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
        ui->ShowMainShopWindow(static_cast<int32_t>(tab), missing);
    }
}

}  // namespace

void FlyingObjectShopSlot::OnEnable() {
    // The handlers capture a reference instead of the raw pointer and resolve it on each signal,
    // so a signal that finds the row gone does nothing.
    engine::Ref<FlyingObjectShopSlot> self(this);
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tick_ = timers->OnTimeTick.Subscribe([self](const std::string& id, int32_t s) {
            if (FlyingObjectShopSlot* slot = self.Get()) {
                slot->OnTimeTick(id, s);
            }
        });
        timeEnd_ = timers->OnTimeEnd.Subscribe([self](const std::string& id) {
            if (FlyingObjectShopSlot* slot = self.Get()) {
                slot->OnTimeEnd(id);
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void FlyingObjectShopSlot::OnDisable() {
    // A deploy in flight still hears its bundle: the shop closes under it when another
    // deploy lands first.
    tick_.Reset();
    timeEnd_.Reset();
    // The last built id is held by the manager and shared by the rows, so hiding any one row
    // clears it for the whole shop. The slots are read directly here, so an empty one passes
    // without a log entry.
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        manager->SetLastBuiltObjectId(std::string());
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetInternalShopIconVisibility();
    }
}

// Sets created_, which both timer handlers test before they use the content, because OnEnable
// subscribes without waiting for this call. PickState must come last: the state it shows reads the
// content and the reward timer id.
void FlyingObjectShopSlot::Create(const FlyingObject& data,
                                  std::shared_ptr<MultiShopModel::Events> actions) {
    _contentData = data;
    _actions = std::move(actions);
    _rewardId = FlyingObjectManager::RewardTimerId(data.id);
    created_ = true;
    // Each state has its own header, and all five are filled here, so a later change of state only
    // has to switch panels.
    for (const Header* h : {&_locked, &_readyToBuy, &_building, &_readyToDeploy, &_owned}) {
        SetHeader(*h);
    }
    // The buttons carry the object's id, so a play script can find them.
    auto name = [](const engine::Ref<engine::Button>& b, const std::string& n) {
        if (engine::Button* button = b.Get()) {
            button->gameObject()->SetName(n);
        }
    };
    // Both buy buttons get the same name; ShowReadyToBuy leaves at most one of them active.
    name(_mainCurrencyButton, "BuyButton_" + data.id);
    name(_specialCurrencyButton, "BuyButton_" + data.id);
    name(_finishButton, "FinishButton_" + data.id);
    name(_readyToDeployButton, "DeployButton_" + data.id);
    name(_storeButton, "StoreButton_" + data.id);
    name(_sellButton, "SellButton_" + data.id);
    PickState();
}

void FlyingObjectShopSlot::SetHeader(const Header& header) {
    const FlyingObject& d = _contentData;
    // Without a text id of its own, the object's id serves as the text key.
    const std::string nameId = d.lockitId.empty() ? d.id : d.lockitId;
    SetText(header.title, MapServices::Lockit(nameId));
    if (engine::Image* image = header.objectImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        // An object tied to a game event takes its sprite by the text key, any other by its own
        // id. With id "a" and text id "b", the event object looks up "b" and the plain one "a".
        const std::string sprite = d.gameEventId.empty() ? d.id : nameId;
        // When no sprite is found, the image keeps its present sprite and colour; the opaque white
        // is set only together with a new sprite.
        if (engine::SpritePtr s = assets != nullptr
                                      ? assets->GetSprite(ResourceLoader::LoaderType::SHOP, sprite)
                                      : nullptr) {
            image->SetSprite(std::move(s));
            image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
    // Whole hours, rounded down: a reward time of 9000 seconds reads "2h".
    SetText(header.rewardsTitle,
            fmt::format("{0} {1}h", MapServices::Lockit("rewards_every"), d.rewardTime / 3600));
    // The first reward fills the currency field and the second the resources field. A missing one
    // clears its text, and further rewards are not shown.
    SetText(header.currencyValue, d.rewards.size() > 0 ? std::to_string(d.rewards[0].value) : "");
    SetText(header.resourcesValue, d.rewards.size() > 1 ? std::to_string(d.rewards[1].value) : "");
    auto icon = [](const engine::Ref<engine::Image>& image,
                   const std::vector<FlyingObjectReward>& rows, size_t i) {
        // A reward that is missing or has no icon leaves the image as it was.
        engine::Image* img = image.Get();
        if (img == nullptr || i >= rows.size()) {
            return;
        }
        if (engine::SpritePtr s = ShopSprites::ResourceIcon(rows[i].type)) {
            img->SetSprite(std::move(s));
        }
    };
    icon(header.currencyIcon, d.rewards, 0);
    icon(header.resourcesIcon, d.rewards, 1);
}

// The order of the tests decides the state. Locked wins over everything, a build timer wins over
// placement, and a bought object that is neither building nor on the map is ready to deploy.
// Without a manager the row shows as locked; without a time manager a bought object is never shown
// as building.
void FlyingObjectShopSlot::PickState() {
    const FlyingObjectManager* manager = Manager("CheckIfFlyingObjectIsUnlocked");
    const TimeManager* timers = GameManager::TimeManager.Get();
    const std::string& id = _contentData.id;
    if (manager == nullptr || !manager->CheckIfFlyingObjectIsUnlocked(id)) {
        ShowLocked();
    } else if (manager->IsFlyingObjectBought(id) && timers != nullptr && timers->Exist(id) >= 0) {
        ShowBuilding();
    } else if (manager->IsFlyingObjectBought(id) && manager->IsFlyingObjectPlacedOnMap(id)) {
        ShowOwned();
    } else if (manager->IsFlyingObjectBought(id)) {
        ShowReadyToDeploy();
    } else {
        ShowReadyToBuy();
    }
}

// Records the state, which OnTimeTick checks later, and leaves exactly one of the five panels
// active.
void FlyingObjectShopSlot::Show(State state) {
    state_ = state;
    SetActive(_lockedState, state == State::Locked);
    SetActive(_readyToBuyState, state == State::ReadyToBuy);
    SetActive(_buildingState, state == State::Building);
    SetActive(_readyToDeployState, state == State::ReadyToDeploy);
    SetActive(_ownedState, state == State::Owned);
}

void FlyingObjectShopSlot::ShowLocked() {
    Show(State::Locked);
    SetText(_lockedBuildTimerText, WithValue(MapServices::Lockit("building_time"),
                                             Helper::FormatTime(_contentData.buildingTime)));
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t stars = player != nullptr ? player->GetAllStars(GameManager::MapId) : 0;
    // Only the first unlock requirement is shown; an empty list counts as zero stars needed.
    const int32_t needed =
        _contentData.unlockRequirements.empty() ? 0 : _contentData.unlockRequirements[0].value;
    SetText(_starsCounterText, fmt::format("{0}/{1}", stars, needed));
    // With 3 of 12 stars the bar is filled to 0.25. A need of zero gives a full bar and avoids the
    // division.
    SetFill(_starsFillImage,
            needed > 0 ? static_cast<float>(stars) / static_cast<float>(needed) : 1.0f);
}

void FlyingObjectShopSlot::ShowReadyToBuy() {
    Show(State::ReadyToBuy);
    SetText(_readyToBuyBuildTimerText, WithValue(MapServices::Lockit("building_time"),
                                                 Helper::FormatTime(_contentData.buildingTime)));
    // Only the button of the object's own currency is shown, so the price can go into both labels
    // below. With any other currency neither button appears.
    SetActiveOf(_mainCurrencyButton, _contentData.currency == Config::Resources::MAIN_CURRENCY);
    SetActiveOf(_specialCurrencyButton,
                _contentData.currency == Config::Resources::SPECIAL_CURRENCY);
    SetText(_mainCurrencyCostValueText, std::to_string(_contentData.price));
    SetText(_specialCurrencyCostValueText, std::to_string(_contentData.price));
}

void FlyingObjectShopSlot::ShowBuilding() {
    Show(State::Building);
    std::string finish = MapServices::Lockit("finish");
    // The icon and price slot is cut out of the text because the cost has a label of its own,
    // filled by UpdateBuildView. A text without this exact marker stays whole.
    const std::string marker = "  <sprite=4>{0}";
    if (size_t at = finish.find(marker); at != std::string::npos) {
        finish.erase(at, marker.size());
    }
    SetText(_finishBuildingTitleText, finish);
    // The full building time stands in until the next tick brings the seconds really left.
    UpdateBuildView(_contentData.buildingTime);
}

void FlyingObjectShopSlot::ShowReadyToDeploy() {
    Show(State::ReadyToDeploy);
    SetActiveOf(_readyToDeployButton, true);
}

void FlyingObjectShopSlot::ShowOwned() {
    Show(State::Owned);
    // As with a build, the full reward time is shown until the first tick of the reward timer.
    UpdateRewardView(_contentData.rewardTime);
}

void FlyingObjectShopSlot::UpdateBuildView(int32_t seconds) {
    SetText(_buildingBuildTimerText,
            MapServices::Lockit("time_left") + " " + Helper::FormatTime(seconds));
    // The bar grows as time runs out: with 900 of 3600 seconds left it stands at 0.75. A building
    // time of zero gives a full bar and avoids the division.
    SetFill(_buildingTimerFillImage,
            _contentData.buildingTime > 0
                ? 1.0f - static_cast<float>(seconds) / static_cast<float>(_contentData.buildingTime)
                : 1.0f);
    // The price is worked out again on each update, so it follows the time left.
    SetText(_finishBuildingCostValueText, std::to_string(ComputeBuildingCost(seconds)));
}

void FlyingObjectShopSlot::UpdateRewardView(int32_t seconds) {
    const TimeManager* timers = GameManager::TimeManager.Get();
    // Visibility depends on the reward timer itself, not on the seconds passed in, which may be
    // the full time that ShowOwned supplies.
    SetActive(_topTimer, timers != nullptr && timers->GetSeconds(_rewardId) > 0);
    SetText(_ownedRewardTimerText, Helper::FormatTime(seconds));
    SetFill(_ownedRewardFillImage,
            _contentData.rewardTime > 0
                ? 1.0f - static_cast<float>(seconds) / static_cast<float>(_contentData.rewardTime)
                : 1.0f);
    const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    const bool onMap = manager != nullptr && manager->IsFlyingObjectPlacedOnMap(_contentData.id);
    // Both buttons need the object to be on the map. A daily reward object can be stored but not
    // sold.
    SetActiveOf(_storeButton, onMap);
    SetActiveOf(_sellButton, onMap && !_contentData.isDailyReward);
}

void FlyingObjectShopSlot::OnTimeTick(const std::string& id, int32_t seconds) {
    if (!created_) {
        return;
    }
    // The signal carries the ids of other timers too, so the row picks out its build timer and its
    // reward timer. The state is checked as well, so a tick does not update a panel that is
    // hidden.
    if (id == _contentData.id && state_ == State::Building) {
        UpdateBuildView(seconds);
    } else if (id == _rewardId && state_ == State::Owned) {
        UpdateRewardView(seconds);
    }
}

void FlyingObjectShopSlot::OnTimeEnd(const std::string& id) {
    // Only the build timer is handled; the reward timer has a different id and is ignored here.
    if (!created_ || id != _contentData.id) {
        return;
    }
    if (FlyingObjectManager* manager = Manager("FinishBuildingFlyingObject")) {
        manager->FinishBuildingFlyingObject(id);
    }
    // Saved after the manager has finished the build, so the saved data includes it.
    Save();
    ShowReadyToDeploy();
}

int32_t FlyingObjectShopSlot::ComputeBuildingCost(float timeToSpecialCurrency, int32_t seconds) {
    // Halves go to the even neighbour (2.5 costs 2).
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Widening to double keeps large second counts exact. With a factor of 0.5, 3 seconds give 1.5
    // and cost 2, 5 seconds give 2.5 and also cost 2, and 7 seconds give 3.5 and cost 4.
    const double cost = std::nearbyint(static_cast<double>(timeToSpecialCurrency) * seconds);
    std::fesetround(previous);
    // The cost never drops below 1, even with no time left.
    return std::max<int32_t>(1, static_cast<int32_t>(cost));
}

int32_t FlyingObjectShopSlot::ComputeBuildingCost(int32_t seconds) const {
    const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    // Without a manager the factor is zero, which ends in the minimum cost of 1.
    return ComputeBuildingCost(
        manager != nullptr ? manager->GetTimeToSpecialCurrencyFactor() : 0.0f, seconds);
}

void FlyingObjectShopSlot::Buy() {
    MapServices::PlaySound("button_click");
    const FlyingObject d = _contentData;
    // An object with no price or no currency cannot be bought this way; the tap ends after the
    // click sound.
    if (d.price <= 0 || d.currency == Config::Resources::NONE) {
        return;
    }
    PlayerManager* player = MapServices::Player("AddResource");
    FlyingObjectManager* manager = Manager("BuyFlyingObject");
    // Both services are checked before any money moves, so the price is not taken when the object
    // cannot be handed over.
    if (player == nullptr || manager == nullptr) {
        return;
    }
    const int32_t have = player->GetResource(d.currency);
    if (have < d.price) {
        if (d.currency == Config::Resources::MAIN_CURRENCY ||
            d.currency == Config::Resources::SPECIAL_CURRENCY) {
            // The shop is told only the shortfall: with a price of 500 and 320 in hand it asks for
            // 180. A shortage of any other resource ends the purchase without a window.
            OpenMainShop(d.currency, d.price - have);
        }
        return;
    }
    player->AddResource(d.currency, -d.price, std::string(), true, false, false);
    manager->BuyFlyingObject(d.id);
    // One save after both steps, so payment and purchase are stored together.
    player->SaveData();
    ShowBuilding();
}

void FlyingObjectShopSlot::BuyInTutorial() {
    MapServices::PlaySound("button_click");
    const FlyingObject d = _contentData;
    if (d.price <= 0 || d.currency == Config::Resources::NONE) {
        return;
    }
    PlayerManager* player = MapServices::Player("AddResource");
    FlyingObjectManager* manager = Manager("BuyFlyingObject");
    if (player == nullptr || manager == nullptr) {
        return;
    }
    // Takes no more than the player has, so a low balance does not stop the tutorial: with a price
    // of 500 and 320 in hand, 320 is paid. No shop window is opened here.
    const int32_t pay = std::min(player->GetResource(d.currency), d.price);
    player->AddResource(d.currency, -pay, std::string(), true, true, false);
    manager->BuyFlyingObject(d.id);
    player->SaveData();
    ShowBuilding();
}

void FlyingObjectShopSlot::FinishBuilding() {
    TimeManager* timers = GameManager::TimeManager.Get();
    const std::string id = _contentData.id;
    // A build without a timer counts as having no seconds left, so finishing it costs the minimum
    // of 1.
    const int32_t left = timers != nullptr && timers->Exist(id) >= 0 ? timers->GetSeconds(id) : 0;
    const int32_t cost = ComputeBuildingCost(left);
    PlayerManager* player = MapServices::Player("GetResource");
    if (player == nullptr) {
        return;
    }
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // On a shortage nothing has changed yet: the timer keeps running and the main shop opens for
    // the missing amount.
    if (have < cost) {
        MapServices::PlaySound("button_click");
        OpenMainShop(Config::Resources::SPECIAL_CURRENCY, cost - have);
        return;
    }
    MapServices::PlaySound("get_book");
    if (timers != nullptr) {
        // The timer is removed before the build is finished by hand, so it is not left to run out
        // on a build already paid for.
        timers->RemoveTimeEvent(id, false);
    }
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -cost, std::string(), true, false,
                        false);
    if (FlyingObjectManager* manager = Manager("FinishBuildingFlyingObject")) {
        manager->FinishBuildingFlyingObject(id);
    }
    player->SaveData();
    ShowReadyToDeploy();
}

void FlyingObjectShopSlot::Deploy() {
    FlyingObjectManager* manager = Manager("GetAvailablePath");
    if (manager == nullptr) {
        return;
    }
    _availablePath = manager->GetAvailablePath();
    // A negative path means that none is free. The player gets an info window, and nothing is
    // reserved.
    if (_availablePath < 0) {
        MapServices::PlaySound("button_click");
        if (UIController* ui = MapServices::Ui("ShowShopInfoWindow")) {
            ui->ShowShopInfoWindow();
        }
        return;
    }
    // Taken from here on, so a second deploy while the bundle loads picks another path.
    manager->OccupyPath(_availablePath);
    if (UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility")) {
        ui->SetTopLoadingPanelVisibility(true);
    }
    // If the wait cannot be started, the failure callback is called directly, so the reserved path
    // is released and the loading panel hidden just as after a failed load.
    if (!WaitForFlyingObjectsBundle(this, &FlyingObjectShopSlot::OnFlyingObjectsLoaded,
                                    &FlyingObjectShopSlot::OnFlyingObjectsNotLoaded)) {
        OnFlyingObjectsNotLoaded();
    }
}

// Names the same two callbacks that Deploy registered. Both of them call this first, so the row
// stops waiting once a deploy has been answered.
void FlyingObjectShopSlot::StopListeningToBundle() {
    StopWaitingForFlyingObjectsBundle(this, &FlyingObjectShopSlot::OnFlyingObjectsLoaded,
                                      &FlyingObjectShopSlot::OnFlyingObjectsNotLoaded);
}

void FlyingObjectShopSlot::OnFlyingObjectsLoaded() {
    StopListeningToBundle();
    MapServices::PlaySound("promotion");
    const std::string id = _contentData.id;
    const int32_t path = _availablePath;
    FlyingObjectManager* manager = Manager("PlaceFlyingObjectOnMap");
    if (manager != nullptr) {
        manager->PlaceFlyingObjectOnMap(id, path);
    }
    // Must follow the placement: UpdateRewardView asks the manager whether the object is on the
    // map before it shows the store and sell buttons.
    ShowOwned();
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->AddToMap(id, path, true);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "AddToMap");
    }
    Save();
    // The bundle is given back only after the controller has been asked to add the object.
    ReleaseFlyingObjectsBundle();
    // Looked up before the windows close, since closing the shop takes this row with it. Nothing
    // from here on reads a member of the row, and later changes should keep it so.
    UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        if (windows->HasWindowType<NewLocationInfoWindow>()) {
            windows->RemoveWindowType<NewLocationInfoWindow>();
        }
        // The shop, with this row; a deploy that lands after another finds it gone and
        // leaves the window on top alone.
        if (windows->HasWindowType<InternalShopWindow>()) {
            windows->RemoveWindowType<InternalShopWindow>();
        }
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
    if (ui != nullptr) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

void FlyingObjectShopSlot::OnFlyingObjectsNotLoaded() {
    StopListeningToBundle();
    // The path reserved for this deploy is free again.
    FreeUnplacedFlyingObjectPath(_contentData.id, _availablePath);
    // No path is held any more; Deploy treats negative values the same way.
    _availablePath = -1;
    if (UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility")) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

// Takes the object off the map but keeps it owned, so the row returns to ready to deploy. The
// manager's record changes first, then the object leaves the scene.
void FlyingObjectShopSlot::Store() {
    MapServices::PlaySound("button_click");
    const std::string id = _contentData.id;
    FlyingObjectManager* manager = Manager("RemoveFlyingObjectFromMap");
    if (manager != nullptr) {
        manager->RemoveFlyingObjectFromMap(id);
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->RemoveFromMap(id, false);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "RemoveFromMap");
    }
    Save();
    ShowReadyToDeploy();
    if (manager != nullptr) {
        // Sent last, so listeners find the object already stored, the save requested and the row
        // switched.
        manager->OnStoreFlyingObject();
    }
}

// Only opens the sell window for this object; the row changes neither its state nor the save here.
void FlyingObjectShopSlot::Sell() {
    MapServices::PlaySound("button_click");
    if (UIController* ui = MapServices::Ui("ShowSellFlyingObjectWindow")) {
        ui->ShowSellFlyingObjectWindow(_contentData.id);
    }
}

void FlyingObjectShopSlot::OpenInfoPopup() {
    // Both the shared set of actions and the callback inside it may be empty; the tap then does
    // nothing.
    if (_actions && _actions->OnOpenInfo) {
        _actions->OnOpenInfo();
    }
}

}  // namespace game
