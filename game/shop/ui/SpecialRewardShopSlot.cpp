/*
 * Runs a shop row that gives a pack for a watched video or starts a wheel of fortune for a video
 * or crystals. Create must come first, since the other steps branch on the kind and mode it
 * stores. A tap enters GetReward, and OnRewardGranted carries on once the video or the crystals
 * are settled: GrantPack pays a pack and starts its cooldown, StartWheel loads the wheel.
 * TimeManager's signals then drive the countdown, and the loader's signals drive the back button
 * and the map cameras.
 */
#include "game/shop/ui/SpecialRewardShopSlot.h"

#include "game/minigames/wheel/GameLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationSettings.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/tools/DebugController.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {
namespace {

using T = MultiShopModel::Type;
using R = Config::Resources;
using Loader = ResourceLoader::LoaderType;

// The result points into the content's own data for the current map, so callers fetch it afresh
// instead of keeping it. It is null without a content manager, which is logged, and for a map
// without the feature, which is not.
const GameParameters* Params() {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
        return nullptr;
    }
    const AdditionalFeature* feature = content->GetAdditionalFeature(GameManager::MapId);
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

engine::SpritePtr Sprite(Loader type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(type, name);
}

// The picture's name comes from the resource's content record, so the lookup needs both managers;
// null when either step fails.
engine::SpritePtr ResourceSprite(R resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* r = content != nullptr ? content->GetResource(resource) : nullptr;
    return r != nullptr ? Sprite(Loader::RESOURCE, r->image) : nullptr;
}

// Without a language manager the id itself is returned, so a label shows the key instead of
// staying blank.
std::string Lockit(const std::string& id, const std::vector<std::string>& args = {}) {
    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(id, args);
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    return id;
}

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void SetActive(engine::GameObject* go, bool active) {
    if (go != nullptr) {
        go->SetActive(active);
    }
}

template <typename C>
void SetActive(const engine::Ref<C>& c, bool active) {
    if (C* p = c.Get()) {
        p->gameObject()->SetActive(active);
    }
}

// For a Ref to a GameObject overload resolution prefers this function to the template above, which
// would go through a component's gameObject().
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    SetActive(go.Get(), active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

// A null sprite leaves the present picture alone, so a failed lookup does not blank the image.
void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
    engine::Image* i = image.Get();
    if (i != nullptr && sprite) {
        i->SetSprite(sprite);
    }
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) {
        button->SetInteractable(on);
    }
}

// Cooldowns are 64-bit and timers take 32 bits. A plain cast could wrap to a negative time; here
// 3000000000 becomes 2147483647.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The two services are reported to independently, so a missing one does not silence the other. The
// names are separate because the book pack goes by a different one in each.
void ReportWatchAd(const std::string& analyticsSource, const std::string& orvoSource) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        a->ReportWatchAd(analyticsSource);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportWatchAd");
    }
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        o->ReportWatchAd(orvoSource);
        o->ReportRewardVideoComplete();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportWatchAd");
    }
}

void ReportSpend(const std::string& source) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        a->ReportSpendSpecialCurrency(source);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportSpendSpecialCurrency");
    }
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        o->ReportSpendSpecialCurrency(source);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportSpendSpecialCurrency");
    }
}

void EnableMapCameras(bool enable) {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        return;
    }
    if (MapCamera* cameras = map->MapCamera()) {
        cameras->EnableCameras(enable);
    }
}

// When there is a UIController its answer is final, even if null; the hidden object controller is
// asked only when there is none.
ExternalShopWindow* CurrentMainShop() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ShopWindowsCreator* creator = ui->shopWindowsCreator.Get();
        return creator != nullptr ? creator->ExternalShopWindow() : nullptr;
    }
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        return ho->ExternalShopWindow();
    }
    return nullptr;
}

// `out` is written only when a panel is found, so the result has to be checked first. A panel at
// (400, 900) gives the target (450, 920).
template <typename P>
bool PanelPosition(engine::Vec3& out) {
    if (P* panel = engine::GameObject::FindObjectOfType<P>()) {
        out = panel->transform()->position() + engine::Vec3{50.0f, 20.0f, 0.0f};
        return true;
    }
    return false;
}

}  // namespace

// The id links AddTimeEvent to the ticks that come back. Only the cooldown kinds have a timer, so
// callers make sure of the kind before they use it.
const char* SpecialRewardShopSlot::TimerId(MultiShopModel::Type type) {
    switch (type) {
        case T::ADDITIONAL_MAIN_CURRENCY:
            return MAIN_CURRENCY_VIDEO_AD_TIME_ID;
        case T::ADDITIONAL_SPECIAL_CURRENCY:
            return SPECIAL_CURRENCY_VIDEO_AD_TIME_ID;
        case T::ADDITIONAL_BOOKS:
            return BOOKS_VIDEO_AD_TIME_ID;
        default:
            return "";
    }
}

// This list has to match the kinds handled in TimerId, RemainingCooldown and GrantPack; a kind
// added here alone would get no timer and no reward.
bool SpecialRewardShopSlot::IsCooldownKind(MultiShopModel::Type type) {
    return type == T::ADDITIONAL_MAIN_CURRENCY || type == T::ADDITIONAL_SPECIAL_CURRENCY ||
           type == T::ADDITIONAL_BOOKS;
}

bool SpecialRewardShopSlot::IsWheelKind(MultiShopModel::Type type) {
    return type == T::ADDITIONAL_WOF_SPECIAL_CURRENCY || type == T::ADDITIONAL_WOF_TOOLS;
}

void SpecialRewardShopSlot::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        _slotButton = engine::Ref<engine::Button>(button);
    }
}

void SpecialRewardShopSlot::OnEnable() {
    // Starting from an empty list keeps one subscription for each signal even if the row is
    // enabled twice in a row; otherwise ticks would be handled twice.
    listeners_.clear();
    SetActive(_debugAdPanel, DebugController::IsEnabled());
    if (TimeManager* time = GameManager::TimeManager.Get()) {
        // The handlers capture a raw `this`, so the subscriptions must not outlive the row;
        // `listeners_` owns them.
        listeners_.push_back(time->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t s) { OnTimeTick(id, s); }));
        listeners_.push_back(
            time->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); }));
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void SpecialRewardShopSlot::OnDisable() {
    // The wheel subscriptions are left in place, so the unload signal can still restore the back
    // button and the cameras if the row is disabled during the game.
    listeners_.clear();
}

// `ready_` and the buttons change together here and in SetCooling: the buttons show the state, and
// GetReward tests the flag.
void SpecialRewardShopSlot::SetReady() {
    ready_ = true;
    SetInteractable(_slotButton, true);
    SetInteractable(_watchAdButton, true);
    SetText(_watchAdTitleText, Lockit("watch_ad"));
    SetActive(_watchAdTitleText, true);
    SetActive(_watchAdValueText, true);
    SetText(_watchAdValueText, " ");
    SetActive(_watchAdImage, true);
}

// The title label doubles as the countdown, and OnTimeTick goes on writing to it. This only sets
// the look and the flag; starting the timer is left to the caller.
void SpecialRewardShopSlot::SetCooling(int64_t seconds) {
    ready_ = false;
    SetInteractable(_slotButton, false);
    SetInteractable(_watchAdButton, false);
    SetText(_watchAdTitleText, Helper::FormatTime(seconds));
    SetActive(_watchAdTitleText, true);
    SetActive(_watchAdValueText, false);
    SetActive(_watchAdImage, false);
}

// Zero stands for no wait, and is also the answer without a player manager or for a kind without a
// cooldown. Create therefore shows the row as ready in those cases.
int64_t SpecialRewardShopSlot::RemainingCooldown() const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetMainCurrencyAdShopSlotVideoTime");
        return 0;
    }
    switch (_type) {
        case T::ADDITIONAL_MAIN_CURRENCY:
            return player->GetMainCurrencyAdShopSlotVideoTime();
        case T::ADDITIONAL_SPECIAL_CURRENCY:
            return player->GetSpecialCurrencyAdShopSlotVideoTime();
        case T::ADDITIONAL_BOOKS:
            return player->GetRewardSpecialBookShopSlotVideoRestTime();
        default:
            return 0;
    }
}

void SpecialRewardShopSlot::Create(MultiShopModel::Type slotType, bool adMode) {
    _type = slotType;
    _adMode = adMode;
    const GameParameters* p = Params();

    const char* title = "";
    const char* picture = "";
    switch (_type) {
        case T::ADDITIONAL_MAIN_CURRENCY:
            title = "bonus_coin_pack";
            picture = "main_currency_shop_ad";
            break;
        case T::ADDITIONAL_SPECIAL_CURRENCY:
            title = "bonus_crystal_pack";
            picture = "special_currency_shop_ad";
            break;
        case T::ADDITIONAL_BOOKS:
            title = "book_big_1";
            picture = "books_ad";
            break;
        case T::ADDITIONAL_WOF_SPECIAL_CURRENCY:
            title = "shop_wheel_of_fortune_title";
            picture = "special_currency_wof_ad";
            break;
        case T::ADDITIONAL_WOF_TOOLS:
            title = "shop_wheel_of_fortune_title";
            picture = "tools_ad";
            break;
        default:
            // The kind is stored by now but no widget has been touched. GetReward treats such a
            // row as neither video nor wheel: it plays the click and returns.
            engine::Log::Warn("shop: kind {} is no video or wheel row", static_cast<int>(_type));
            return;
    }
    // The book title takes the number of books as an argument: a reward of 3 passes "3" to the
    // text.
    if (_type == T::ADDITIONAL_BOOKS) {
        const int32_t books = p != nullptr ? p->specialBookAdShopSlotReward : 0;
        SetText(_titleText, Lockit(title, {fmt::format("{0}", books)}));
    } else {
        SetText(_titleText, Lockit(title));
    }
    SetSprite(_resourceImage, Sprite(Loader::SHOP, picture));

    // The pack rows show the video button whatever `adMode` says; the mode matters to the wheel
    // rows only.
    if (IsCooldownKind(_type)) {
        SetActive(_currencyButton, false);
        SetActive(_watchAdButton, true);
        const int64_t rest = RemainingCooldown();
        // Zero or less means the wait is over; from 1 second up the row cools, and OnTimeEnd makes
        // it ready when the timer runs out.
        if (rest < 1) {
            SetReady();
        } else {
            SetCooling(rest);
            // A timer still running under this id keeps its count.
            if (TimeManager* time = GameManager::TimeManager.Get()) {
                time->AddTimeEvent(TimerId(_type), Clamp32(rest));
            } else {
                GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
            }
        }
        SetActive(_rewardContainer, true);
        int32_t amount = 0;
        // Only the three pack kinds get here, so the last branch of this choice, and of the
        // picture's below, stands for books. A reward of 500 reads "+500".
        if (p != nullptr) {
            amount = _type == T::ADDITIONAL_MAIN_CURRENCY      ? p->mainCurrencyAdShopSlotReward
                     : _type == T::ADDITIONAL_SPECIAL_CURRENCY ? p->specialCurrencyAdShopSlotReward
                                                               : p->specialBookAdShopSlotReward;
        }
        SetText(_rewardValueText, fmt::format("+{0}", amount));
        SetSprite(_rewardImage, _type == T::ADDITIONAL_MAIN_CURRENCY
                                    ? ResourceSprite(R::MAIN_CURRENCY)
                                : _type == T::ADDITIONAL_SPECIAL_CURRENCY
                                    ? ResourceSprite(R::SPECIAL_CURRENCY)
                                    : Sprite(Loader::OTHER, "special_book"));
        // Leaving here matters: the wheel setup below switches the buttons on again, which would
        // undo SetCooling.
        return;
    }

    SetInteractable(_slotButton, true);
    SetInteractable(_watchAdButton, true);
    if (_adMode) {
        SetActive(_currencyButton, false);
        SetActive(_watchAdButton, true);
        SetReady();
    } else {
        const auto kind = _type == T::ADDITIONAL_WOF_SPECIAL_CURRENCY
                              ? MonetizationParams::Type::WOF_SPECIAL_CURRENCY
                              : MonetizationParams::Type::WOF_TOOLS;
        const std::optional<MonetizationParams> price =
            MonetizationSettings::Find(GameManager::MapId, kind);
        _premiumCost = price ? price->SpecialCurrencyCost : 0;
        ready_ = true;
        SetActive(_watchAdButton, false);
        SetActive(_currencyButton, true);
        SetText(_currencyPriceText, fmt::format("{0}", _premiumCost));
        SetSprite(_currencyImage, Sprite(Loader::RESOURCE, "crystal"));
    }
    // A wheel row promises no fixed amount, so the reward box is hidden. Create may be called
    // again on the same row, so each path sets the box and both buttons explicitly.
    SetActive(_rewardContainer, false);
}

void SpecialRewardShopSlot::GetReward() {
    PlaySound("button_click");
    // Pack rows are paid for by video in any mode, wheel rows only in ad mode. What remains is a
    // wheel paid for with crystals.
    const bool video = IsCooldownKind(_type) || (IsWheelKind(_type) && _adMode);
    if (video) {
        if (!ready_) {
            return;  // a cooling row takes no taps
        }
        // Nothing is granted at this point: the row is handed over as the receiver, and
        // OnRewardGranted or OnRewardUnavailable continues.
        AdWindowHelpers::ShowRewardedAdTo(this);
        return;
    }
    if (!IsWheelKind(_type)) {
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return;
    }
    // A negative price would pass the balance test below and then add crystals: a cost of -5 would
    // be booked as +5.
    if (_premiumCost < 0) {
        engine::Log::Error("shop: the wheel row has no crystal price in the map's settings");
        return;
    }
    // An exact balance is enough: at a price of 30, 30 crystals pay and leave 0, while 29 lead to
    // the branches below.
    if (player->GetResource(R::SPECIAL_CURRENCY) >= _premiumCost) {
        // Nothing is paid for a spin that cannot start.
        if (FindWheel() == nullptr) {
            return;
        }
        // Like the wheel, the loader is checked ahead of the payment, because no later step gives
        // the crystals back. StartWheel looks both up again, since the video path gets there
        // without these checks.
        if (GameManager::WheelOfFortuneGameLoader.Get() == nullptr) {
            GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "Load");
            engine::Log::Error("shop: no wheel of fortune to load; {} crystals not taken",
                               _premiumCost);
            return;
        }
        player->AddResource(R::SPECIAL_CURRENCY, -_premiumCost, {}, true, true, false);
        OnRewardGranted();
        return;
    }
    // With too few crystals the player is led to more: the tools row opens the crystal tab of the
    // main shop, and the other wheel row sends a scroll event instead of changing the tab.
    if (_type == T::ADDITIONAL_WOF_TOOLS) {
        if (ExternalShopWindow* shop = CurrentMainShop()) {
            shop->ChangeTab(ShopItem::Category::SPECIAL_CURRENCY);
        } else {
            GameManager::LogEmptySlot("UIController", "ExternalShopWindow");
        }
    } else if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::SCROLL_TO_NEXT_SLOT);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
}

// Runs once the video has been earned. The cooldown is stored and shown before the reward is paid,
// so the row takes no further tap while the reward code runs. Without a player manager nothing is
// reported, started or paid.
void SpecialRewardShopSlot::GrantPack() {
    const GameParameters* p = Params();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "SetMainCurrencyAdShopSlotVideoTime");
        return;
    }
    int64_t rest = 0;
    switch (_type) {
        case T::ADDITIONAL_MAIN_CURRENCY:
            ReportWatchAd("bonus_coin_pack", "bonus_coin_pack");
            player->SetMainCurrencyAdShopSlotVideoTime();
            // The time left is read back after the cooldown is set, so the timer and the label
            // both follow the value the player manager keeps.
            rest = player->GetMainCurrencyAdShopSlotVideoTime();
            break;
        case T::ADDITIONAL_SPECIAL_CURRENCY:
            ReportWatchAd("bonus_crystal_pack", "bonus_crystal_pack");
            player->SetSpecialCurrencyAdShopSlotVideoTime();
            rest = player->GetSpecialCurrencyAdShopSlotVideoTime();
            break;
        case T::ADDITIONAL_BOOKS:
            ReportWatchAd("lootbox", "unique_book_bonus");
            player->SetRewardSpecialBookShopSlotVideoTime();
            rest = player->GetRewardSpecialBookShopSlotVideoRestTime();
            break;
        default:
            return;
    }
    // The row may be hidden while it cools: the timer belongs to TimeManager, and Create works out
    // the remaining time anew from the player manager.
    if (TimeManager* time = GameManager::TimeManager.Get()) {
        time->AddTimeEvent(TimerId(_type), Clamp32(rest));
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    SetCooling(rest);

    if (_type == T::ADDITIONAL_BOOKS) {
        const int32_t books = p != nullptr ? p->specialBookAdShopSlotReward : 0;
        if (LootBoxManager* loot = GameManager::LootBoxManager.Get()) {
            loot->BuyLootBox(LootBoxType::SPECIAL_BOX, books);
        } else {
            GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
        }
        // On the book path ShowReward returns after its event and reads neither the resource nor
        // the value.
        ShowReward(true, R::NONE, -1);
        return;
    }
    const R resource =
        _type == T::ADDITIONAL_MAIN_CURRENCY ? R::MAIN_CURRENCY : R::SPECIAL_CURRENCY;
    int32_t amount = 0;
    if (p != nullptr) {
        // These are the same fields Create prints in the "+" label, so the amount shown and the
        // amount paid agree.
        amount = _type == T::ADDITIONAL_MAIN_CURRENCY ? p->mainCurrencyAdShopSlotReward
                                                      : p->specialCurrencyAdShopSlotReward;
    }
    player->AddResource(resource, amount, {}, true, true, true);
    ShowReward(false, resource, amount);
}

// The id is used in the ad report and is also passed to the loader, there even when the spin was
// paid for with crystals.
const char* SpecialRewardShopSlot::WheelAdId() const {
    return _type == T::ADDITIONAL_WOF_SPECIAL_CURRENCY ? SPECIAL_CURRENCY_WHEEL_OF_FORTUNE_AD
                                                       : TOOLS_WHEEL_OF_FORTUNE_AD;
}

// The two wheel kinds take their ids from different fields of the map's parameters. Each failure
// is logged here, so callers simply stop on null.
const WheelOfFortune* SpecialRewardShopSlot::FindWheel() const {
    const GameParameters* p = Params();
    const ContentManager* content = GameManager::ContentManager.Get();
    if (p == nullptr || content == nullptr) {
        engine::Log::Error("shop: no game parameters to name the shop's wheel of fortune");
        return nullptr;
    }
    const std::string& id = _type == T::ADDITIONAL_WOF_SPECIAL_CURRENCY
                                ? p->wheelOfFortuneSpecialCurrencyId
                                : p->wheelOfFortuneShopId;
    const WheelOfFortune* wheel = content->GetWheelOfFortune(GameManager::MapId, id);
    if (wheel == nullptr) {
        engine::Log::Error("shop: map \"{}\" has no wheel of fortune \"{}\"", GameManager::MapId,
                           id);
    }
    return wheel;
}

void SpecialRewardShopSlot::StartWheel() {
    // The report tells how this start was earned, by a video or by crystals; the pack kinds report
    // in GrantPack instead.
    if (_adMode) {
        ReportWatchAd(WheelAdId(), WheelAdId());
    } else {
        ReportSpend(_type == T::ADDITIONAL_WOF_SPECIAL_CURRENCY ? "wof_premium" : "wof_tools");
    }
    const WheelOfFortune* wheel = FindWheel();
    if (wheel == nullptr) {
        return;
    }
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    if (loader == nullptr) {
        GameManager::LogEmptySlot("WheelOfFortuneGameLoader", "Load");
        return;
    }
    // Each handler takes itself off the loader when it runs.
    engine::Ref<SpecialRewardShopSlot> self(this);
    // The subscriptions are made before Load, so a signal raised during that call is not missed.
    // The handlers hold a Ref because the loader may still signal after the row is gone.
    wheelLoaded_ = loader->OnGameLoaded.Subscribe([self] {
        if (SpecialRewardShopSlot* s = self.Get()) {
            // Reset can destroy this very handler together with its captured `self`; `s` is a
            // local pointer, so the call after it does not depend on the capture.
            s->wheelLoaded_.Reset();
            s->OnWheelOfFortuneLoaded();
        }
    });
    wheelReady_ = loader->OnGameReady.Subscribe([self] {
        if (SpecialRewardShopSlot* s = self.Get()) {
            s->wheelReady_.Reset();
            s->OnWheelOfFortuneReady();
        }
    });
    wheelUnloaded_ = loader->OnGameUnloaded.Subscribe([self] {
        if (SpecialRewardShopSlot* s = self.Get()) {
            // Unloading may come before the game was ever ready. The loader is shared, so handlers
            // left on it would answer a later game started from another row.
            s->wheelLoaded_.Reset();
            s->wheelReady_.Reset();
            s->wheelUnloaded_.Reset();
            s->OnWheelOfFortuneUnloaded();
        }
    });
    const GameParameters* p = Params();
    loader->Load(wheel, p != nullptr ? p->wheelOfFortuneAdCounter : 0, WheelAdId());
}

void SpecialRewardShopSlot::OnRewardGranted() {
    if (IsCooldownKind(_type)) {
        GrantPack();
    } else if (IsWheelKind(_type)) {
        StartWheel();
    }
}

// The hidden object controller is asked first here, the reverse of CurrentMainShop. The row's
// state is not changed, so the player can tap again.
void SpecialRewardShopSlot::OnRewardUnavailable() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowNoAdWindow();
    } else if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowNoAdWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowNoAdWindow");
    }
}

// Only shows the reward; GrantPack has already booked it. For books that is an event for its
// listeners, for currencies icons flying from the row.
void SpecialRewardShopSlot::ShowReward(bool isBook, Config::Resources resource, int32_t value) {
    if (isBook) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Dispatch(EventManager::WATCHED_SPECIAL_BOOK_REWARD_VIDEO);
        } else {
            GameManager::LogEmptySlot("EventManager", "Dispatch");
        }
        return;
    }
    // The number of flying icons comes from IconCount and is for show only; it has no effect on
    // the amount received.
    const int32_t n = StandardShopSlot::IconCount(value);
    const engine::Vec3 from = transform()->position();
    // On the map the controller gets no target from here. Elsewhere the drop controller has to be
    // told one, so a currency panel must be found first.
    if (MapController* map = GameManager::MapController.Get()) {
        map->MakeBoughtResourceAnimation(from, resource, n, true);
        return;
    }
    auto* drops = engine::GameObject::FindObjectOfType<SimpleDropController>();
    if (drops == nullptr) {
        return;
    }
    engine::Vec3 to;
    // Only the two currencies have a panel to fly to; for another resource, or with the panel
    // absent, the animation is left out.
    const bool found = resource == R::SPECIAL_CURRENCY ? PanelPosition<SpecialCurrencyPanel>(to)
                       : resource == R::MAIN_CURRENCY  ? PanelPosition<MainCurrencyPanel>(to)
                                                       : false;
    if (found) {
        drops->MakeBoughtResourceAnimation(from, to, resource, n, true);
    }
}

// The signal carries the ticks of other timers too, so the id is compared. A coin row, for
// example, ignores the tick of the book timer.
void SpecialRewardShopSlot::OnTimeTick(const std::string& id, int32_t seconds) {
    if (IsCooldownKind(_type) && id == TimerId(_type)) {
        SetText(_watchAdTitleText, Helper::FormatTime(seconds));
    }
}

void SpecialRewardShopSlot::OnTimeEnd(const std::string& id) {
    if (IsCooldownKind(_type) && id == TimerId(_type)) {
        SetReady();
    }
}

// The flag holds from loading to unloading, and ShopWindowFrame::CloseWindow returns early while
// it is set, so the shop under the wheel stays open.
void SpecialRewardShopSlot::OnWheelOfFortuneLoaded() {
    GameManager::DisableBackButton = true;
}

// The cameras go off when the game is ready, not already when it is loaded, so the map is still
// drawn in between.
void SpecialRewardShopSlot::OnWheelOfFortuneReady() {
    EnableMapCameras(false);
}

// Undoes both changes without asking which were made, so it also fits a game that was unloaded
// before it was ready.
void SpecialRewardShopSlot::OnWheelOfFortuneUnloaded() {
    GameManager::DisableBackButton = false;
    EnableMapCameras(true);
}

}  // namespace game
