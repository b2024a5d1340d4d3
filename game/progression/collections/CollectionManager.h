#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/CollectionRecords.h"
#include "game/save/records/ProgressionRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}  // namespace engine

namespace game {

// An item that still lacks units and how many; the work list of a draw.
struct SortCollectionData {
    int32_t Value = 0;
    ::game::CollectionRequirement CollectionRequirement;
};

// The player's collections: units held per item, the level of each
// collection, the draws other features grant from, the claim of a complete
// collection and the timed discount on one uncompleted collection. Lives for
// the whole run; the save takes its record.
class CollectionManager final : public engine::Component {
public:
    static constexpr std::string_view CollectionPromotionId = "CollectionPromotionId";
    // The item count that makes a collection ready to claim.
    static constexpr int32_t ITEMS_FOR_COLLECTED = Collection::MAX_COLLECTION_DATA;

    // An item's held units changed: its id and the new units.
    engine::Signal<const std::string&, int32_t> OnItemChange;
    engine::Signal<const std::string&> OnCollectionReceived;
    engine::Signal<> OnPromotionChanged;

    // The map's collections, with sortByOrder stably sorted by order.
    std::vector<Collection> GetAllCollections(const std::string& mapId, bool sortByOrder) const;
    const Collection* GetCollection(const std::string& mapId,
                                    const std::string& collectionId) const;
    // 1 for a collection without an entry.
    int32_t GetLevel(const std::string& collectionId) const;
    const std::map<std::string, int32_t>& GetCollectionLevels() const { return collectionLevel; }
    // The held record of an item, searched over every held list; null when never held.
    const CollectionItem* GetItem(const std::string& itemId) const;
    // Held units; 0 for an item never held.
    int32_t GetItemCollect(const std::string& itemId) const;
    // The units the item needs at its collection's current level; 0 when the
    // current map's collection has no such item.
    int32_t GetMaxValueItem(const std::string& collectionId, const std::string& itemId) const;
    // The collection's rewards without NONE rows; nothing when the current map
    // has no such collection.
    std::optional<std::vector<CollectionReward>> GetReward(const std::string& collectionId) const;
    bool IsCollectionCompleted(const std::string& collectionId) const;
    std::vector<Collection> GetUncompletedCollections() const;
    std::optional<Collection> GetRandomUncompletedCollection() const;
    // Collections of the current map ready to claim: five or more held items
    // at their level's need.
    int32_t GetCollectedCount() const;
    // The first collection of the map (content order) holding that item; "" when none.
    std::string GetCollectionNameByElementId(const std::string& mapId,
                                             const std::string& collectionElementId) const;

    // Draws change nothing: the caller grants the item and saves. They draw
    // from the game's stream unless the caller brings one of its own.
    std::optional<CollectionRequirement> RandomCollectionItem(
        const std::string& mapId, engine::Random* random = nullptr) const;
    std::optional<CollectionRequirement> RandomCollectionItemFromCollection(
        const std::string& mapId, const std::string& collectionId,
        engine::Random* random = nullptr) const;
    // An item that still lacks units; any item when none does.
    std::optional<CollectionRequirement> GetNecessaryCollectionItem(
        const std::string& mapId, engine::Random* random = nullptr) const;

    // Grants units (the caller saves).
    void SetItemValue(const std::string& collectionId, const std::string& itemId, int32_t amount);
    // Completes one item bought by the player (the caller pays and saves).
    void BuyItem(const std::string& collectionId, const CollectionRequirement& requirement);
    // Claims a collection: its units at this level are spent, its rewards paid
    // at this level, the level raised, and the player saved.
    void ObtainReward(const std::string& collectionId, bool withDiscount);

    // Once per run, at the map's start: picks up the saved promotion, or starts
    // or moves on to the next one.
    void StartPromotion();
    // The promotion moves on to a random uncompleted collection and the next
    // row of the table, or stops when none is left.
    void FinishPromotion();
    const PromotionForCollectionSaveData& currentPromotion() const { return _currentPromotion; }
    bool isPromotionActive() const { return _isPromotionActive; }
    bool promotionInited() const { return _promotionInited; }
    // The table row in force, or null.
    const PromotionForCollectionData* CurrentPromotionRow() const;
    // The missing units' price less the discount, halves to even.
    static int32_t PromotionPrice(int32_t missingPrice, float discount);

    // A new game (no record, firstLoad) or a saved record.
    void SetData(const CollectionData* data, bool firstLoad);
    CollectionData ConvertCollectionToData() const;

protected:
    void Awake() override;
    void Start() override;

private:
    struct HeldCollection {
        std::string collectionId;
        // The map the save named; written back when no map is current yet.
        std::string mapId;
        std::vector<std::shared_ptr<CollectionItem>> items;
        RawJson extra;
    };

    HeldCollection& HeldList(const std::string& collectionId);
    HeldCollection* FindHeld(const std::string& collectionId);
    void EnsureLevel(const std::string& collectionId);
    std::vector<CollectionRequirement> AllItems(const std::string& mapId) const;
    const std::vector<PromotionForCollectionData>* PromotionTable() const;
    // Moves the promotion to that collection at that table row, counting down its time.
    void BeginPromotion(const Collection& collection, int32_t index, int64_t now);
    void StartCountdown(int32_t seconds);
    void ReportClaim(const std::string& collectionId, bool withDiscount) const;

    // The held lists by collection, in the order they were made (the save keeps it).
    std::vector<HeldCollection> collections;
    // The same records by item id.
    std::map<std::string, std::shared_ptr<CollectionItem>> items;
    std::map<std::string, int32_t> collectionLevel;
    PromotionForCollectionSaveData _currentPromotion;
    bool _promotionInited = false;
    bool _isPromotionActive = true;
    RawJson extra_;
    engine::Subscription timeEnd_;
};

}  // namespace game
