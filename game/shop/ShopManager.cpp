#include "game/shop/ShopManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "game/content/ContentManager.h"
#include "game/content/json/RecordJson.h"
#include "game/core/Common.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/PurchasingManager.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

bool KnownResource(Config::Resources r) {
    auto v = static_cast<int32_t>(r);
    return v >= 0 && v < Config::RESOURCES_COUNT;
}

bool AllSet(const std::string& a, const std::string& b, const std::string& c,
            const std::string& d) {
    return !a.empty() && !b.empty() && !c.empty() && !d.empty();
}

}  // namespace

std::string ShopManager::PROMOTIONS_DATA_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/Shop.json";
}

void ShopManager::Awake() {
    GameManager::Register(GameManager::ShopManager, this);
}

bool ShopManager::CheckItem(const ShopItem& item, std::string& why) {
    auto category = static_cast<int32_t>(item.category);
    if (category < 0 || category > static_cast<int32_t>(ShopItem::Category::NONE)) {
        why = "unknown category " + std::to_string(category);
        return false;
    }
    if (!KnownResource(item.currency) || !KnownResource(item.bonusCurrency)) {
        why = "unknown currency";
        return false;
    }
    if (item.rewards.empty()) {
        why = "no reward rows";
        return false;
    }
    for (const ShopItemReward& r : item.rewards) {
        auto behaviour = static_cast<int32_t>(r.ItemBehaviour);
        if (!KnownResource(r.Type)) {
            why = "a reward names unknown resource " + std::to_string(static_cast<int32_t>(r.Type));
            return false;
        }
        if (behaviour < 0 || behaviour > static_cast<int32_t>(ShopItem::ItemBehaviour::None)) {
            why = "a reward has unknown behaviour " + std::to_string(behaviour);
            return false;
        }
        if (r.Value < 0) {
            why = "a reward amount is negative";
            return false;
        }
    }
    return true;
}

bool ShopManager::ParseCatalogue(std::string_view text, Shop& out, std::string& error) {
    nlohmann::json j;
    // The depth-limited reader: the file comes from the network.
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    Shop shop;
    ReadJson(j, shop);
    Shop checked;
    for (ShopItem& item : shop.items) {
        std::string why;
        if (CheckItem(item, why)) {
            checked.items.push_back(std::move(item));
        } else {
            engine::Log::Error("content error: shop item \"{}\" left out: {}", item.id, why);
        }
    }
    out = std::move(checked);
    return true;
}

void ShopManager::Init() {
    if (_initStarted) {
        return;
    }
    _initStarted = true;
    StartRoutine(LoadRemoteCatalogue());
}

std::string ShopManager::CatalogueUrl() const {
    if (!editorMode) {
        return PROMOTIONS_DATA_URL();
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    std::string folder = io != nullptr ? io->data().Root().string() : std::string();
    return "file://" + folder + "/Resources/Promotions/Shop.json";
}

engine::Routine ShopManager::LoadRemoteCatalogue() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Warn("shop: no network, the content shops stay");
        _inited = true;
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = io->http().Get(CatalogueUrl());
    co_await request;
    if (!request->Ok()) {
        // Silent by design: the content shops serve this run.
        engine::Log::Info("shop: \"{}\" {}, the content shops stay", request->Url(),
                          engine::HttpErrorName(request->Error()));
        _inited = true;
        co_return;
    }
    auto shop = std::make_unique<Shop>();
    std::string error;
    if (!ParseCatalogue(request->BodyText(), *shop, error)) {
        engine::Log::Warn("shop: \"{}\" is not a catalogue ({}), the content shops stay",
                          request->Url(), error);
        _inited = true;
        co_return;
    }
    request.reset();
    _remoteShopData = std::move(shop);
    _allPromotionItems = GetPromotionItems();
    Schedule();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tickSubscription_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        endSubscription_ =
            timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
        timers->AddTimeEvent(std::string(INFINITY_PROMOTIONS), INFINITY_PROMOTIONS_SECONDS);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    _inited = true;
}

std::vector<const ShopItem*> ShopManager::CurrentItems(const std::string& mapId) const {
    std::vector<const ShopItem*> out;
    if (_remoteShopData) {
        for (const ShopItem& item : _remoteShopData->items) {
            out.push_back(&item);
        }
        return out;
    }
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetShop");
        return out;
    }
    const Shop* shop = content->GetShop(mapId);
    if (shop == nullptr) {
        return out;
    }
    for (const ShopItem& item : shop->items) {
        std::string why;
        if (CheckItem(item, why)) {
            out.push_back(&item);
        } else if (reportedRows_.insert(mapId + "/" + item.id).second) {
            engine::Log::Error("content error: shop item \"{}\" of map \"{}\" left out: {}",
                               item.id, mapId, why);
        }
    }
    return out;
}

std::vector<const ShopItem*> ShopManager::GetPaymentItems(const std::string& mapId) const {
    std::vector<const ShopItem*> out;
    for (const ShopItem* item : CurrentItems(mapId)) {
        bool regular = AllSet(item->googlePlayPackageId, item->appStorePackageId,
                              item->amazonStorePackageId, item->steamStorePackageId);
        bool bonus = AllSet(item->bonusGooglePlayPackageId, item->bonusAppStorePackageId,
                            item->bonusAmazonStorePackageId, item->bonusSteamStorePackageId);
        if (regular || bonus) {
            out.push_back(item);
        }
    }
    return out;
}

std::vector<const ShopItem*> ShopManager::GetItemsByCategory(const std::string& mapId,
                                                             ShopItem::Category category) const {
    std::vector<const ShopItem*> out;
    for (const ShopItem* item : CurrentItems(mapId)) {
        if (item->category == category) {
            out.push_back(item);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ShopItem* a, const ShopItem* b) { return a->order < b->order; });
    return out;
}

std::vector<const ShopItem*> ShopManager::GetPromotionItems() const {
    std::vector<const ShopItem*> out;
    if (!_remoteShopData) {
        return out;
    }
    for (const ShopItem& item : _remoteShopData->items) {
        if (!item.discountId.empty()) {
            out.push_back(&item);
        }
    }
    return out;
}

const ShopItem* ShopManager::GetBestOfferShopItemInCategory(const std::string& mapId,
                                                            ShopItem::Category category) const {
    float bestRatio = std::numeric_limits<float>::max();
    const ShopItem* best = nullptr;
    for (const ShopItem* item : GetItemsByCategory(mapId, category)) {
        bool active = std::find(_activePromotionItems.begin(), _activePromotionItems.end(), item) !=
                      _activePromotionItems.end();
        if (!active) {
            continue;
        }
        float price = 0.0f;
        const IAPPacket& packet = item->GetPacket();
        if (packet.IsValid()) {
            PurchasingManager* purchasing = GameManager::PurchasingManager.Get();
            if (purchasing == nullptr) {
                GameManager::LogEmptySlot("PurchasingManager", "GetProduct");
                return nullptr;
            }
            std::optional<IAPProduct> product = purchasing->GetProduct(packet.GetPacketId());
            if (!product) {
                return nullptr;
            }
            price = static_cast<float>(product->Metadata.localizedPrice);
        } else {
            price = static_cast<float>(item->bonusPrice);
        }
        // Every checked item has a first reward row.
        float ratio = price / static_cast<float>(item->rewards.front().Value);
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = item;
        }
    }
    return best;
}

void ShopManager::Schedule() {
    int64_t now = Common::UTCNowTimestamp();
    TimeManager* timers = GameManager::TimeManager.Get();
    for (const ShopItem* item : _allPromotionItems) {
        bool running = item->startTimestamp <= now && now < item->endTimestamp;
        bool active = std::find(_activePromotionItems.begin(), _activePromotionItems.end(), item) !=
                      _activePromotionItems.end();
        if (!running || active) {
            continue;
        }
        _activePromotionItems.push_back(item);
        if (timers != nullptr) {
            int64_t left =
                std::min<int64_t>(item->endTimestamp - now, std::numeric_limits<int32_t>::max());
            timers->AddTimeEvent(item->discountId, static_cast<int32_t>(left));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
        OnPromotionStart.Dispatch(*item);
    }
}

void ShopManager::OnTimeTick(const std::string& id, int32_t /*seconds*/) {
    if (id == INFINITY_PROMOTIONS) {
        Schedule();
    }
}

void ShopManager::OnTimeEnd(const std::string& id) {
    auto it = std::find_if(_activePromotionItems.begin(), _activePromotionItems.end(),
                           [&](const ShopItem* item) { return item->discountId == id; });
    if (it == _activePromotionItems.end()) {
        return;
    }
    const ShopItem* ended = *it;
    _activePromotionItems.erase(it);
    OnPromotionEnd.Dispatch(*ended);
}

bool ShopManager::IsPromotionTimerId(const std::string& id) const {
    return std::any_of(_allPromotionItems.begin(), _allPromotionItems.end(),
                       [&](const ShopItem* item) { return item->discountId == id; });
}

bool ShopManager::OwnsPernamentEnergy() {
    if (const ShopManager* shop = GameManager::ShopManager.Get()) {
        return shop->SaveData().pernamentEnergy;
    }
    GameManager::LogEmptySlot("ShopManager", "saveData.pernamentEnergy");
    return false;
}

void ShopManager::SetSaveData(ShopData data) {
    data.promotions.reset();
    // A save from outside may carry any number; the newest ones matter.
    auto& granted = data.grantedTransactions;
    if (granted.size() > ShopData::MAX_GRANTED_TRANSACTIONS) {
        granted.erase(granted.begin(), granted.end() - static_cast<std::ptrdiff_t>(
                                                           ShopData::MAX_GRANTED_TRANSACTIONS));
    }
    _saveData = std::move(data);
}

bool ShopManager::IsTransactionGranted(const std::string& transactionId) const {
    const auto& granted = _saveData.grantedTransactions;
    return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

void ShopManager::AddGrantedTransaction(const std::string& transactionId) {
    auto& granted = _saveData.grantedTransactions;
    if (IsTransactionGranted(transactionId)) {
        return;
    }
    granted.push_back(transactionId);
    if (granted.size() > ShopData::MAX_GRANTED_TRANSACTIONS) {
        granted.erase(granted.begin());
    }
}

}  // namespace game
