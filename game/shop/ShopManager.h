#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/save/records/ShopRecords.h"
#include "game/shop/Shop.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The shop catalogue: the content shop of each map until the remote
// "Shop.json" has been read, that file for every map from then on; the timed
// shop promotions it carries; and the shop's saved record.
class ShopManager final : public engine::Component {
public:
    static constexpr std::string_view INFINITY_PROMOTIONS = "InfinityPromotions";
    static constexpr int32_t INFINITY_PROMOTIONS_SECONDS = 2147483647;
    // The remote catalogue on the content server.
    static std::string PROMOTIONS_DATA_URL();

    // Development setting: the catalogue comes from the data folder's
    // "Resources/Promotions/Shop.json" instead of the content server.
    bool editorMode = false;

    engine::Signal<const ShopItem&> OnPromotionStart;
    engine::Signal<const ShopItem&> OnPromotionEnd;

    // Starts loading the remote catalogue; once per run, from GameManager.Init.
    void Init();

    // Items of the current catalogue sold for money: all four regular store
    // ids set, or else all four bonus ids; catalogue order.
    std::vector<const ShopItem*> GetPaymentItems(const std::string& mapId) const;
    // By `order`, equal orders keeping catalogue order; `visible` is not tested.
    std::vector<const ShopItem*> GetItemsByCategory(const std::string& mapId,
                                                    ShopItem::Category category) const;
    // The remote catalogue's items with a discount id; empty without one.
    std::vector<const ShopItem*> GetPromotionItems() const;
    // The active promotion of the category with the lowest price per unit of
    // its first reward; none when there is none, or when the store does not
    // list one of them.
    const ShopItem* GetBestOfferShopItemInCategory(const std::string& mapId,
                                                   ShopItem::Category category) const;
    // Starts the promotions whose time has come.
    void Schedule();

    // Permanent energy lives in the shop's record; false while the shop is not there.
    static bool OwnsPernamentEnergy();

    ShopData& SaveData() { return _saveData; }
    const ShopData& SaveData() const { return _saveData; }
    // A loaded record: its legacy promotions list goes.
    void SetSaveData(ShopData data);

    const std::vector<const ShopItem*>& AllPromotionItems() const { return _allPromotionItems; }
    const std::vector<const ShopItem*>& ActivePromotionItems() const {
        return _activePromotionItems;
    }
    bool Inited() const { return _inited; }
    const Shop* RemoteShop() const { return _remoteShopData.get(); }
    // The timer of a promotion item: kept across scene switches.
    bool IsPromotionTimerId(const std::string& id) const;

    // Store transactions whose goods the save holds.
    bool IsTransactionGranted(const std::string& transactionId) const;
    void AddGrantedTransaction(const std::string& transactionId);

    // A row the game can sell: known category, currencies, resources and
    // behaviours, reward amounts of 0 or more, at least one reward row. False
    // with the reason otherwise.
    static bool CheckItem(const ShopItem& item, std::string& why);
    // Reads a catalogue file's text (its byte-order mark dropped) and leaves
    // out the rows that do not check, each with a content error; false with
    // the reason for a text that does not read as a catalogue.
    static bool ParseCatalogue(std::string_view text, Shop& out, std::string& error);

protected:
    void Awake() override;

private:
    engine::Routine LoadRemoteCatalogue();
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);
    std::string CatalogueUrl() const;
    // The checked items of the map's current catalogue.
    std::vector<const ShopItem*> CurrentItems(const std::string& mapId) const;

    ShopData _saveData;
    bool _inited = false;
    bool _initStarted = false;
    std::unique_ptr<Shop> _remoteShopData;
    std::vector<const ShopItem*> _allPromotionItems;
    std::vector<const ShopItem*> _activePromotionItems;
    engine::Subscription tickSubscription_;
    engine::Subscription endSubscription_;
    // Content rows already reported as errors, so the log says it once.
    mutable std::set<std::string> reportedRows_;
};

}  // namespace game
