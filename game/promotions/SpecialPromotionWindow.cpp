/*
 * Runs the promotion window from opening to purchase. Show calls Fill, which copies the current
 * offers from SpecialPromotionsManager into members; the cards, slots, prices, Buy methods and
 * OnPurchaseCompleted then all work from those copies until the next Fill. TimeManager's signals
 * drive the countdowns and are held from Show to Hide. The purchase signals are held from Awake to
 * OnDestroy, so a purchase that completes after the window was hidden still reaches it and is
 * reported.
 */
#include "game/promotions/SpecialPromotionWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapController.h"
#include "game/promotions/SpecialPromotionResource.h"
#include "game/promotions/SpecialPromotionSlot.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/PurchasingManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

#include <cmath>
#include <string>

namespace game {
namespace {

constexpr const char* kPriceNotFound = "[price not found]";

// An absent object is passed over without a log, as in the other small helpers here, so callers
// need no null tests.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

// Reads the object's own flag and not its parents', so the answer does not depend on whether the
// window itself is active. An absent object counts as hidden.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    return go != nullptr && go->activeSelf();
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) {
        b->SetInteractable(on);
    }
}

// The store's price of the packet's regular product; none when it has no price.
std::optional<std::string> PriceOf(const IAPPacket& packet) {
    PurchasingManager* road = GameManager::PurchasingManager.Get();
    if (road == nullptr) {
        GameManager::LogEmptySlot("PurchasingManager", "GetProduct");
        return std::nullopt;
    }
    // The default Google Play id is the lookup key whatever the platform. Buy, BuyPlayerPromotion
    // and OnPurchaseCompleted use the same id, so the price shown and the product bought stay
    // matched.
    if (auto product = road->GetProduct(packet.DefaultGooglePlayStoreId)) {
        return product->Metadata.localizedPriceString;
    }
    return std::nullopt;
}

}  // namespace

std::string SpecialPromotionWindow::DiscountText(float discountValue) {
    // The sign is ignored for the threshold only: -0.2 still gives "-20%", while 0.001 or less
    // either way counts as no discount.
    if (std::fabs(discountValue) <= 0.001f) {
        return {};
    }
    // Rounding is needed because a float rarely holds the fraction exactly: 0.29f times 100 is
    // slightly below 29, and plain truncation would show 28%. Under the default rounding mode,
    // 0.125 gives 12.5 and then "12%", while 0.375 gives 37.5 and then "38%".
    const auto percent =
        static_cast<int64_t>(std::nearbyint(static_cast<double>(discountValue) * 100.0));
    return std::to_string(percent) + "%";
}

void SpecialPromotionWindow::Awake() {
    if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
        // The callback captures `this`, so the subscription must not outlive the window; OnDestroy
        // drops it.
        purchaseCompleted_ = road->OnItemPurchaseCompleted.Subscribe(
            [this](const IAPProduct& product) { OnPurchaseCompleted(product); });
        // A failed purchase changes nothing here.
        purchaseFailed_ = road->OnItemPurchaseFailed.Subscribe([](const IAPProduct*) {});
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "OnItemPurchaseCompleted");
    }
}

// The timer subscriptions are dropped here as well as in Hide, since a window can be destroyed
// while it is still showing.
void SpecialPromotionWindow::OnDestroy() {
    purchaseCompleted_.Reset();
    purchaseFailed_.Reset();
    tick_.Reset();
    end_.Reset();
}

void SpecialPromotionWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowBlend();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
    // The routine is started before Fill but waits for the end of the frame, so the texts and
    // cards are set by the time a panel appears.
    StartRoutine(ShowPanel());
    Fill();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Fill has already written the remaining time, so the labels do not have to wait for the
        // first tick.
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

engine::Routine SpecialPromotionWindow::ShowPanel() {
    co_await engine::EndOfFrame();
    // Both panels are set from one flag in opposite senses, so one shows and the other hides
    // whatever state they were in.
    SetShown(_specialPromotionPanel, _showSpecialPromotion);
    SetShown(_playerPromotionPanel, !_showSpecialPromotion);
}

// The order matters: the three offer members are loaded first, because FillCards, FillPrices, the
// badge and the slots all read them.
void SpecialPromotionWindow::Fill() {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::ENERGY, Config::Resources::STARS,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
    }
    SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
    if (promotions == nullptr) {
        GameManager::LogEmptySlot("SpecialPromotionsManager", "GetPromotionalResources");
        // Clearing all three keeps an offer from an earlier opening from being shown or bought;
        // both Buy methods return early when their member is empty.
        _playerResources.clear();
        _playerPacket.reset();
        _specialPromotion.reset();
    } else {
        _playerResources = promotions->GetPromotionalResources();
        _playerPacket = promotions->GetPlayerPacket();
        if (const SpecialPromotionData* current = promotions->CurrentSpecialPromotion()) {
            // A copy keeps the window independent of later changes to the manager's record. Only
            // the fixed bundle's part is kept, so the kind and the tiers are cleared. The stored
            // packet is copied along with the rest, so no RefreshPacket is needed.
            SpecialPromotionData copy = *current;
            copy.DataType = SpecialPromotionData::Type::NONE;
            copy.PlayerPackages.clear();
            _specialPromotion = std::move(copy);
        } else {
            _specialPromotion.reset();
        }
    }
    FillCards();

    int32_t seconds = 0;
    if (const TimeManager* timers = GameManager::TimeManager.Get()) {
        seconds = timers->GetSeconds(SpecialPromotionsManager::SPECIAL_PROMOTION_ID);
    }
    SetCountdowns(seconds, true);

    // The fixed bundle's discount supplies the badge on both panels. Without a promotion, or with
    // a discount near zero, the text is empty and both badges are hidden.
    const std::string badge =
        _specialPromotion ? DiscountText(_specialPromotion->DiscountValue) : std::string();
    SetShown(_discountPanel, !badge.empty());
    SetShown(_playerDiscountPanel, !badge.empty());
    SetLabel(_discountValueText, badge);
    SetLabel(_playerDiscountValueText, badge);

    FillPrices();

    // Gives `items` something to refer to when there is no promotion, so the loop below finds
    // nothing and all three slots are turned off. It has to outlive the fillSlot calls, which use
    // it by reference.
    const std::vector<SpecialPromotionItemData> none;
    const auto& items = _specialPromotion ? _specialPromotion->Items : none;
    auto fillSlot = [&](const engine::Ref<SpecialPromotionSlot>& ref,
                        SpecialPromotionItemData::Position position) {
        SpecialPromotionSlot* slot = ref.Get();
        if (slot == nullptr) {
            return;
        }
        for (const SpecialPromotionItemData& item : items) {
            // The first item that names the place wins; a second LEFT item would not be drawn.
            if (item.ItemPosition == position) {
                slot->gameObject()->SetActive(true);
                slot->Make(item);
                return;
            }
        }
        // A bundle with nothing for this place leaves it empty.
        slot->gameObject()->SetActive(false);
    };
    fillSlot(_leftSpecialPromotionSlot, SpecialPromotionItemData::Position::LEFT);
    fillSlot(_centerSpecialPromotionSlot, SpecialPromotionItemData::Position::CENTER);
    fillSlot(_rightSpecialPromotionSlot, SpecialPromotionItemData::Position::RIGHT);
}

// Card i shows entry i of _playerResources, from left to right, and entries past the third are not
// drawn. With two entries, the first two cards are filled and the right one has its markers turned
// off.
void SpecialPromotionWindow::FillCards() {
    // Holds references to the window's own members, so the three cards can share one loop without
    // copying the marker lists.
    struct Card {
        engine::Ref<engine::Image>& image;
        engine::Ref<engine::Text>& amount;
        std::vector<engine::Ref<SpecialPromotionResource>>& markers;
    };
    Card cards[] = {{_ficheLeftImage, _ficheLeftAmountText, _leftResourcesContainer},
                    {_ficheCenterImage, _ficheCenterAmountText, _centerResourcesContainer},
                    {_ficheRightImage, _ficheRightAmountText, _rightResourcesContainer}};
    const ContentManager* content = GameManager::ContentManager.Get();
    const AssetManager* assets = GameManager::AssetManager.Get();
    for (size_t i = 0; i < 3; ++i) {
        const bool has = i < _playerResources.size();
        const Config::Resources resource =
            has ? _playerResources[i].first : Config::Resources::NONE;
        if (has) {
            SetLabel(cards[i].amount, std::to_string(_playerResources[i].second));
            const Resource* record = content != nullptr ? content->GetResource(resource) : nullptr;
            engine::Image* image = cards[i].image.Get();
            // The picture changes only when the resource record, the asset manager and the image
            // are all there; otherwise the card keeps the one it has.
            if (record != nullptr && assets != nullptr && image != nullptr) {
                if (engine::SpritePtr sprite =
                        assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, record->image)) {
                    image->SetSprite(std::move(sprite));
                    image->SetColor(engine::Color::White());
                }
            }
        }
        for (const auto& ref : cards[i].markers) {
            if (SpecialPromotionResource* marker = ref.Get()) {
                // Testing `has` is necessary: an unused card falls back to NONE, and a marker left
                // at its default of NONE would otherwise match and show.
                marker->gameObject()->SetActive(has && marker->Resource() == resource);
            }
        }
    }
}

// A bundle counts as sellable only if its packet is valid and the store returned a price for it.
void SpecialPromotionWindow::FillPrices() {
    // A bundle the store cannot sell keeps its button off.
    bool specialSellable = false;
    if (_specialPromotion && _specialPromotion->GetPacket().IsValid()) {
        std::optional<std::string> price = PriceOf(_specialPromotion->GetPacket());
        SetLabel(_priceText, price.value_or(kPriceNotFound));
        specialSellable = price.has_value();
    }
    bool playerSellable = false;
    if (_playerPacket && _playerPacket->IsValid()) {
        std::optional<std::string> price = PriceOf(*_playerPacket);
        SetLabel(_playerPriceText, price.value_or(kPriceNotFound));
        playerSellable = price.has_value();
    } else {
        SetLabel(_playerPriceText, kPriceNotFound);
    }
    // The buttons are set on or off at each fill, which also undoes the switch-off that
    // CloseAfterPurchase leaves behind.
    SetInteractable(_buyButton, specialSellable);
    SetInteractable(_playerBuyButton, playerSellable);
}

// Both panels get the same time, because the two offers run on the one timer SPECIAL_PROMOTION_ID.
// Hidden labels keep their old text, which is rewritten when they are shown again.
void SpecialPromotionWindow::SetCountdowns(int32_t seconds, bool visible) {
    for (const engine::Ref<engine::Text>* label :
         {&_promotionTimeText, &_playerPromotionTimeText}) {
        if (engine::Text* t = label->Get()) {
            t->gameObject()->SetActive(visible);
            if (visible) {
                t->SetText(Helper::FormatTime(seconds));
            }
        }
    }
}

void SpecialPromotionWindow::OnTimeTick(const std::string& id, int32_t seconds) {
    // The signal carries the id of the timer that ticked, so ticks of other timers have to be
    // filtered out.
    if (id == SpecialPromotionsManager::SPECIAL_PROMOTION_ID) {
        SetCountdowns(seconds, true);
    }
}

// Only the countdown labels go away at the end. The window stays open, and the buy buttons keep
// their state.
void SpecialPromotionWindow::OnTimeEnd(const std::string& id) {
    if (id == SpecialPromotionsManager::SPECIAL_PROMOTION_ID) {
        SetCountdowns(0, false);
    }
}

// Asks the panels which one is showing instead of using _showSpecialPromotion, so browsing does
// not change which panel opens next time. Before ShowPanel has run neither is active, and a press
// only plays the sound.
void SpecialPromotionWindow::SwitchPanel() {
    WindowHelpers::PlaySound("button_click");
    if (IsShown(_specialPromotionPanel)) {
        SetShown(_specialPromotionPanel, false);
        SetShown(_playerPromotionPanel, true);
    } else if (IsShown(_playerPromotionPanel)) {
        SetShown(_playerPromotionPanel, false);
        SetShown(_specialPromotionPanel, true);
    }
}

// With just two panels, going back and going forward lead to the same place, so both directions
// share SwitchPanel.
void SpecialPromotionWindow::Previous() {
    SwitchPanel();
}

void SpecialPromotionWindow::Next() {
    SwitchPanel();
}

void SpecialPromotionWindow::Buy() {
    WindowHelpers::PlaySound("button_click");
    if (!_specialPromotion) {
        return;
    }
    if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
        // The id comes from the window's copy, so the product bought is the one on screen even if
        // the manager has since moved to another promotion.
        road->BuyProduct(_specialPromotion->GetPacket().DefaultGooglePlayStoreId);
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "BuyProduct");
    }
}

void SpecialPromotionWindow::BuyPlayerPromotion() {
    WindowHelpers::PlaySound("button_click");
    if (!_playerPacket) {
        return;
    }
    PurchasingManager* road = GameManager::PurchasingManager.Get();
    // Tested before KeepBundleFor, so an attempt that cannot start does not make this window ask
    // for a bundle to be kept.
    if (road != nullptr && !road->IsPurchaseAvailable()) {
        return;
    }
    // The bundle shown is the one bought, whenever the store delivers it.
    if (SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get()) {
        // Must come before BuyProduct, so that the bundle is already kept if the store completes
        // the purchase at once.
        promotions->KeepBundleFor(_playerPacket->DefaultGooglePlayStoreId);
    } else {
        GameManager::LogEmptySlot("SpecialPromotionsManager", "KeepBundleFor");
    }
    if (road != nullptr) {
        road->BuyProduct(_playerPacket->DefaultGooglePlayStoreId);
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "BuyProduct");
    }
}

// Runs for each completion the purchasing manager signals, including products bought elsewhere.
// The product id decides which bundle it was, and an id that matches neither does nothing.
void SpecialPromotionWindow::OnPurchaseCompleted(const IAPProduct& product) {
    // The goods were granted on the road already; this is their show and report.
    if (!_specialPromotion) {
        return;
    }
    const std::string& id = product.Definition.id;
    MapController* map = GameManager::MapController.Get();
    const engine::Vec3 from = transform()->position();
    if (id == _specialPromotion->GetPacket().DefaultGooglePlayStoreId) {
        for (const SpecialPromotionItemData& item : _specialPromotion->Items) {
            // Items without a resource, such as hints, get no flight animation.
            if (item.Resource == Config::Resources::NONE) {
                continue;
            }
            if (map != nullptr) {
                map->MakeBoughtResourceAnimation(from, item.Resource, SPECIAL_PROMOTION_ICONS,
                                                 true);
            } else {
                GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
            }
        }
        // The window may have been hidden between the tap and the completion. There is then
        // nothing to close, but the purchase is still reported below.
        if (gameObject()->activeInHierarchy()) {
            StartRoutine(CloseAfterPurchase());
        }
        Report(_specialPromotion->Id);
    }
    if (_playerPacket && id == _playerPacket->DefaultGooglePlayStoreId) {
        for (const auto& pair : _playerResources) {
            if (map != nullptr) {
                map->MakeBoughtResourceAnimation(from, pair.first, PLAYER_PROMOTION_ICONS, true);
            } else {
                GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
            }
        }
        const SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
        // The window keeps only the personalised bundle's packet, so the id to report comes from
        // the manager's PLAYER record. If there is none, nothing is reported.
        const SpecialPromotionData* player =
            promotions != nullptr ? promotions->GetPlayerSpecialPromotion() : nullptr;
        if (player != nullptr) {
            Report(player->Id);
        }
    }
}

engine::Routine SpecialPromotionWindow::CloseAfterPurchase() {
    // Keeps the fixed bundle from being bought again during the delay before closing.
    SetInteractable(_buyButton, false);
    co_await engine::Wait(CLOSE_DELAY_SECONDS);
    // Only this window: another one opened over it stays.
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows != nullptr && windows->CurrentWindow() == static_cast<IWindow*>(this)) {
        windows->RemoveWindow();
    }
}

// The two services are independent: when one is absent that is logged, and the other still gets
// its report.
void SpecialPromotionWindow::Report(const std::string& id) const {
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportSpecialPromotion(id);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportSpecialPromotion");
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportSpecialPromotion(id);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportSpecialPromotion");
    }
}

void SpecialPromotionWindow::Hide() {
    BaseWindow::Hide();
    // Dropping these stops countdown updates while the window is hidden; the next Show subscribes
    // again.
    tick_.Reset();
    end_.Reset();
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    // With both panels off, the next opening shows neither until ShowPanel has picked one.
    SetShown(_specialPromotionPanel, false);
    SetShown(_playerPromotionPanel, false);
    gameObject()->SetActive(false);
}

void SpecialPromotionWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
    // Flipped after the removal, so code that runs during it still sees the value this opening
    // began with. The flag starts true, so the first opening shows the fixed bundle and, after one
    // Close, the next shows the personalised one.
    _showSpecialPromotion = !_showSpecialPromotion;
}

}  // namespace game
