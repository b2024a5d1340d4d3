/*
 * Turns purchases delivered by the store into goods. Initialize builds the table from product id
 * to item, subscribes to the payment backend and then starts it. Each delivery runs through
 * OnPurchaseComplete, which first checks that everything can be granted, then records the
 * transaction, grants the goods and tells listeners. A purchase that cannot be granted yet is
 * reported as pending and stays with the backend; Update offers it again at intervals. The shop's
 * list of granted transactions is what stops a repeated delivery from being granted twice.
 */
#include "game/shop/PurchasingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/PlatformServices.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/SafeStoreItem.h"
#include "game/shop/ShopManager.h"
#include "game/shop/StorePayments.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// The names must match exactly, including case. On false, out is not written, so callers have to
// test the result before using it.
bool ParseLootBoxType(const std::string& name, LootBoxType& out) {
    if (name == "NORMAL_BOX") {
        out = LootBoxType::NORMAL_BOX;
    } else if (name == "SPECIAL_BOX") {
        out = LootBoxType::SPECIAL_BOX;
    } else if (name == "NONE") {
        out = LootBoxType::NONE;
    } else {
        return false;
    }
    return true;
}

// Null when no platform services exist; the payment backend is then built with a null store.
engine::Store* PlatformStore() {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    return platform != nullptr ? &platform->store() : nullptr;
}

}  // namespace

// The store is looked up once, here, so the platform services have to exist before this object is
// made for the backend to get one.
PurchasingManager::PurchasingManager()
    : _payments(std::make_unique<StorePayments>(PlatformStore())) {}

PurchasingManager::~PurchasingManager() = default;

void PurchasingManager::Awake() {
    GameManager::Register(GameManager::PurchasingManager, this);
}

// The backend is shut down first, then the handlers that capture this object are dropped.
void PurchasingManager::OnDestroy() {
    _payments->Dispose();
    subscriptions_.clear();
}

void PurchasingManager::Update() {
    // With nothing waiting the clock goes back to zero, so a purchase that starts to wait later
    // gets a full interval before its first retry.
    if (!_payments->HasWaitingPurchases()) {
        retryClock_ = 0.0;
        return;
    }
    // A service that was missing may have started since.
    retryClock_ += engine::Time::unscaledDeltaTime();
    // Unscaled time drives the clock, so retries go on at the same pace when the game's time is
    // slowed or stopped.
    if (retryClock_ >= RETRY_INTERVAL_SECONDS) {
        retryClock_ = 0.0;
        _payments->RetryWaitingPurchases();
    }
}

// The order matters: the backend starts last, so a purchase it delivers straight away finds the
// table filled and a listener in place.
void PurchasingManager::Initialize() {
    // A second call would subscribe the handlers again and have each purchase handled twice.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    BuildTable(GameManager::MapId);
    subscriptions_.push_back(_payments->OnPurchaseComplete.Subscribe(
        [this](const IAPProduct& product, GrantOutcome& outcome) {
            OnPurchaseComplete(product, outcome);
        }));
    subscriptions_.push_back(_payments->OnPurchaseFail.Subscribe(
        [this](const IAPProduct* product) { OnPurchaseFail(product); }));
    subscriptions_.push_back(_payments->OnPurchaseDeferred.Subscribe(
        [this](const IAPProduct& product) { OnPurchaseDeferred(product); }));
    _payments->Initialize(_storeItems);
}

// Fills the table from four sources. An id stays with the item entered first, so the order of the
// steps decides who wins: a shop item takes precedence over an offer, promotion or safe with the
// same id. A missing manager is logged and its step left out; the others still run.
void PurchasingManager::BuildTable(const std::string& mapId) {
    // 1. Shop items, in catalogue order; a discounted one under both ids.
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        for (const ShopItem* item : shop->GetPaymentItems(mapId)) {
            const IAPPacket& packet = item->GetPacket();
            // The current id decides: an item without one is left out even if it has a default id.
            if (packet.GooglePlayStoreId.empty()) {
                continue;
            }
            // The table holds its own copy, which does not depend on the shop's list staying as it
            // is. Both ids of a discounted item share this one copy.
            auto entry = std::make_shared<ShopItem>(*item);
            _storeItems.Add(packet.GooglePlayStoreId, entry);
            // A purchase made under the regular id, such as one started before the discount, still
            // finds its item this way.
            if (packet.HasDiscount()) {
                _storeItems.Add(packet.DefaultGooglePlayStoreId, entry);
            }
        }
    } else {
        GameManager::LogEmptySlot("ShopManager", "GetPaymentItems");
    }
    // 2. Special offers: each offer definition under its current Google Play id.
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        for (const auto& offer : offers->GetAvailableSpecialOffersArgs()) {
            // No test for an empty id is needed, as Add refuses it.
            _storeItems.Add(offer->GetPacket().GooglePlayStoreId, offer);
        }
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "GetAvailableSpecialOffersArgs");
    }
    // 3. Special promotions: a DEFAULT one under its default Google Play id, a
    // PLAYER one under that of each package row; empty ids are skipped.
    if (SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get()) {
        for (const SpecialPromotionData& record : promotions->GetAll()) {
            auto entry = std::make_shared<SpecialPromotionData>(record);
            if (record.DataType == SpecialPromotionData::Type::DEFAULT) {
                const std::string& id = record.GetPacket().DefaultGooglePlayStoreId;
                if (!id.empty()) {
                    _storeItems.Add(id, entry);
                }
            } else if (record.DataType == SpecialPromotionData::Type::PLAYER) {
                // All tiers of the promotion lead to the same entry, so the entry does not tell
                // which one was sold. GrantOwnGoods therefore passes the product id along.
                for (const IAPPacket& packet : record.GetPackets()) {
                    if (!packet.DefaultGooglePlayStoreId.empty()) {
                        _storeItems.Add(packet.DefaultGooglePlayStoreId, entry);
                    }
                }
            }
        }
    } else {
        GameManager::LogEmptySlot("SpecialPromotionsManager", "GetAll");
    }
    // 4. The safes of the map's content, each wrapped, under its default id.
    ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(mapId) : nullptr;
    // Missing content is logged, while a map that has no feature record just adds no safes.
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
    }
    if (feature != nullptr) {
        for (const Safe& safe : feature->safeContainer.safes) {
            auto wrapper = std::make_shared<SafeStoreItem>(safe);
            _storeItems.Add(wrapper->GetPacket().DefaultGooglePlayStoreId, wrapper);
        }
    }
}

bool PurchasingManager::IsInitialized() const {
    return _payments->IsInitialized();
}

std::optional<IAPProduct> PurchasingManager::GetProduct(const std::string& productId) const {
    return _payments->GetProduct(productId);
}

void PurchasingManager::BuyProduct(const std::string& productId) {
    _payments->BuyProduct(productId);
}

bool PurchasingManager::IsPurchaseAvailable() const {
    return _payments->IsPurchaseAvailable();
}

// Looks for the first obstacle to granting the item and describes it; an empty text means there is
// none. It changes nothing, so it can be repeated on every retry. Its cases mirror ApplyRewards,
// ApplyBehaviours and GrantOwnGoods: a new category, side effect or item type has to be added on
// both sides, or a purchase could wait for good or be granted in part.
std::string PurchasingManager::WhyNotGrantable(const IStoreItem& item) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    for (const StoreReward* reward : item.GetRewards()) {
        std::string id = reward->GetId();
        // Zero passes; a negative amount would take goods away from the buyer.
        if (reward->GetAmount() < 0) {
            return "a reward of \"" + id + "\" has a negative amount";
        }
        switch (reward->GetCategory()) {
            case StoreRewardCategory::RESOURCE: {
                Config::Resources r;
                // The parsed value is not used here; the call only proves that ApplyRewards will
                // be able to read the id.
                if (!Config::TryParseResource(id, r)) {
                    return "a reward names no resource: \"" + id + "\"";
                }
                if (player == nullptr) {
                    return "the player state (PlayerManager) is not there";
                }
                break;
            }
            case StoreRewardCategory::BOOK: {
                LootBoxType type;
                if (!ParseLootBoxType(id, type)) {
                    return "a reward names no book kind: \"" + id + "\"";
                }
                if (GameManager::LootBoxManager.Get() == nullptr) {
                    return "loot books (LootBoxManager) are not there";
                }
                break;
            }
            case StoreRewardCategory::COLLECTION: {
                const CollectionManager* collections = GameManager::CollectionManager.Get();
                if (collections == nullptr) {
                    return "collections (CollectionManager) are not there";
                }
                // Before the content is in, no item is known: the grant waits for it.
                if (collections->GetCollectionNameByElementId(GameManager::MapId, id).empty()) {
                    return "a reward names no collection item of the map: \"" + id + "\"";
                }
                break;
            }
            case StoreRewardCategory::NONE:
                break;
            // ApplyRewards has no case for such a value and would pass over it in silence, so the
            // purchase is held back here.
            default:
                return "a reward has an unknown category";
        }
    }
    // An item without a list has no side effects and skips these checks.
    if (auto behaviours = item.GetBehaviours()) {
        for (StoreBehaviour b : *behaviours) {
            switch (b) {
                case StoreBehaviour::SINGLE_ENERGY:
                case StoreBehaviour::DOUBLE_ENERGY:
                case StoreBehaviour::PERNAMENT_ENERGY:
                    // All three effects are applied by EnergyManager, so one test serves them.
                    if (GameManager::EnergyManager.Get() == nullptr) {
                        return "energy (EnergyManager) is not there";
                    }
                    break;
                case StoreBehaviour::NO_ADS:
                    // Only the player is required. A missing EventManager does not hold the
                    // purchase back, since it carries just the announcement.
                    if (player == nullptr) {
                        return "the player state (PlayerManager) is not there";
                    }
                    break;
                default:
                    return "an unknown side effect " + std::to_string(static_cast<int32_t>(b));
            }
        }
    }
    // The safe has rules of its own, so its controller has the last word; an empty answer from it
    // means the purchase can go ahead.
    if (const auto* safe = dynamic_cast<const SafeStoreItem*>(&item)) {
        const SafeController* controller = player != nullptr ? player->SafeController() : nullptr;
        if (controller == nullptr) {
            return "the safe (PlayerManager.SafeController) is not there";
        }
        return controller->WhyNotGrantable(safe->safe().safeId);
    }
    if (const auto* promotion = dynamic_cast<const SpecialPromotionData*>(&item)) {
        const SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
        if (promotions == nullptr) {
            return "special promotions (SpecialPromotionsManager) are not there";
        }
        return promotions->WhyNotGrantable(*promotion);
    }
    return {};
}

// Sets the outcome on every path. The checks run from the cheapest certainty to the item itself,
// and nothing is changed for the player until all have passed; from there on the goods are granted
// in one go.
void PurchasingManager::OnPurchaseComplete(const IAPProduct& product, GrantOutcome& outcome) {
    const std::string& productId = product.Definition.id;
    const std::string& transaction = product.transactionID;
    // Marks the purchase as pending and logs the reason only when it differs from the last one for
    // this transaction. Without that, every retry would write the same warning again.
    auto wait = [&](const std::string& why) {
        outcome = GrantOutcome::Pending;
        std::string& last = waitingReasons_[transaction];
        if (last != why) {
            last = why;
            engine::Log::Warn(
                "purchase of \"{}\" (transaction {}) waits, nothing granted: {}; it is tried "
                "again while the game runs and after a restart",
                productId, transaction, why);
        }
    };
    ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        // Granted transactions are kept in the shop's record.
        GameManager::LogEmptySlot("ShopManager", "SaveData");
        wait("the shop (ShopManager) is not there");
        return;
    }
    // Without an id the grant could not be recorded, and a second delivery of the same purchase
    // would be granted again.
    if (transaction.empty()) {
        wait("the store gave no transaction id");
        return;
    }
    // Tested before the item is looked up, so a purchase granted in an earlier run is finished
    // with the store even if this run no longer sells the item.
    if (shop->IsTransactionGranted(transaction)) {
        waitingReasons_.erase(transaction);
        outcome = GrantOutcome::AlreadyGranted;
        return;
    }
    const IStoreItem* item = _storeItems.Find(productId);
    if (item == nullptr) {
        wait("no item of this run sells it");
        return;
    }
    std::string why = WhyNotGrantable(*item);
    if (!why.empty()) {
        wait(why);
        return;
    }
    // The purchase no longer waits, so its remembered reason is dropped and the map does not grow
    // with finished transactions.
    waitingReasons_.erase(transaction);
    // The id goes in first, so any save made while the goods are granted holds both.
    shop->AddGrantedTransaction(transaction);
    ApplyRewards(item->GetRewards());
    ApplyBehaviours(item->GetBehaviours());
    GrantOwnGoods(*item, productId);
    outcome = GrantOutcome::Granted;
    // Sent last, so listeners find the goods already in place.
    OnItemPurchaseCompleted.Dispatch(product);
}

// Handles the goods that rewards and side effects do not describe. An item that is neither a safe
// nor a promotion passes through unchanged. WhyNotGrantable has already asked for both managers,
// so the logging branches are a second guard.
void PurchasingManager::GrantOwnGoods(const IStoreItem& item, const std::string& productId) {
    if (const auto* safe = dynamic_cast<const SafeStoreItem*>(&item)) {
        // Granted here whether or not the safe's window is open, so a purchase is
        // never lost; the window only shows it.
        PlayerManager* player = GameManager::PlayerManager.Get();
        if (SafeController* controller = player != nullptr ? player->SafeController() : nullptr) {
            controller->GrantPurchase(safe->safe().safeId);
        } else {
            GameManager::LogEmptySlot("PlayerManager.SafeController", "GrantPurchase");
        }
    }
    // A special promotion's goods: its items, or the personalised bundle for any
    // of its tiers. Granted here, not by its window, so a purchase delivered while
    // no window listens is not lost.
    if (const auto* promotion = dynamic_cast<const SpecialPromotionData*>(&item)) {
        if (SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get()) {
            promotions->GrantPurchase(*promotion, productId);
        } else {
            GameManager::LogEmptySlot("SpecialPromotionsManager", "GrantPurchase");
        }
    }
}

// The product may be null when the store named none, and it is passed on as it is, so listeners
// have to test it.
void PurchasingManager::OnPurchaseFail(const IAPProduct* product) {
    OnItemPurchaseFailed.Dispatch(product);
}

// Nothing is granted or recorded here. The listeners are told first, then the player sees that the
// purchase is pending.
void PurchasingManager::OnPurchaseDeferred(const IAPProduct& product) {
    OnItemPurchaseDeferred.Dispatch(product);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowPurchasePendingWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowPurchasePendingWindow");
    }
}

// Grants the rewards in list order. A reward whose id does not parse is logged and skipped without
// stopping those after it; on the purchase path WhyNotGrantable has ruled that out beforehand.
void PurchasingManager::ApplyRewards(const std::vector<const StoreReward*>& rewards) {
    for (const StoreReward* reward : rewards) {
        std::string id = reward->GetId();
        switch (reward->GetCategory()) {
            case StoreRewardCategory::RESOURCE: {
                Config::Resources resource;
                if (!Config::TryParseResource(id, resource)) {
                    engine::Log::Warn("purchase reward \"{}\" names no resource; skipped", id);
                    break;
                }
                if (PlayerManager* player = GameManager::PlayerManager.Get()) {
                    player->AddResource(resource, reward->GetAmount(), std::string(), true, false,
                                        true);
                } else {
                    GameManager::LogEmptySlot("PlayerManager", "AddResource");
                }
                break;
            }
            case StoreRewardCategory::BOOK: {
                LootBoxType type;
                if (!ParseLootBoxType(id, type)) {
                    engine::Log::Warn("purchase reward \"{}\" names no book kind; skipped", id);
                    break;
                }
                // Adds the books and saves.
                if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
                    books->BuyLootBox(type, reward->GetAmount());
                } else {
                    GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
                }
                break;
            }
            case StoreRewardCategory::COLLECTION:
                if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
                    // The collection's name comes from the item id and the current map, through
                    // the same look-up that WhyNotGrantable needs a non-empty answer from.
                    collections->SetItemValue(
                        collections->GetCollectionNameByElementId(GameManager::MapId, id), id,
                        reward->GetAmount());
                } else {
                    GameManager::LogEmptySlot("CollectionManager", "SetItemValue");
                }
                break;
            case StoreRewardCategory::NONE:
                break;
        }
    }
}

// Runs the side effects in list order; no list and an empty list both do nothing.
void PurchasingManager::ApplyBehaviours(
    const std::optional<std::vector<StoreBehaviour>>& behaviours) {
    if (!behaviours) {
        return;
    }
    for (StoreBehaviour b : *behaviours) {
        switch (b) {
            case StoreBehaviour::SINGLE_ENERGY:
            case StoreBehaviour::DOUBLE_ENERGY:
            case StoreBehaviour::PERNAMENT_ENERGY:
                if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
                    // The energy effect also does its own reporting and saving, so neither is
                    // repeated here.
                    energy->ApplyEnergyEffect(b, true);
                } else {
                    GameManager::LogEmptySlot("EnergyManager", "ApplyEnergyEffect");
                }
                break;
            case StoreBehaviour::NO_ADS:
                // The flag is set before the event goes out, so a listener that reads it sees ads
                // already turned off.
                if (PlayerManager* player = GameManager::PlayerManager.Get()) {
                    player->SetNoAds(true);
                } else {
                    GameManager::LogEmptySlot("PlayerManager", "NoAds");
                }
                if (EventManager* events = GameManager::EventManager.Get()) {
                    events->Dispatch(EventManager::NO_INTERSTITIAL_ADS);
                } else {
                    GameManager::LogEmptySlot("EventManager", "Dispatch");
                }
                break;
        }
    }
}

}  // namespace game
