/*
 * Keeps the player's collection units, collection levels and the rotating timed promotion, and
 * answers questions about them by comparing held units with the definitions from ContentManager.
 * SetData loads the saved state and ConvertCollectionToData writes it back out. In between,
 * SetItemValue, BuyItem and ObtainReward change units and announce them through OnItemChange. The
 * items map and the per-collection held lists share the same records, so a change through one
 * shows in the other. StartPromotion resumes or begins a promotion after loading, and the end of
 * its countdown leads to FinishPromotion, which moves on to the next table row.
 */
#include "game/progression/collections/CollectionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

const ContentManager* Content(std::string_view call) {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", call);
    }
    return content;
}

// The list must not be empty, since there would be no index to draw; callers test for that first.
// A null random means the global generator. The result refers into the list, so callers with a
// local list return a copy of the element.
template <typename T>
const T& Pick(const std::vector<T>& list, engine::Random* random) {
    const int n = static_cast<int>(list.size());
    engine::Random& from = random != nullptr ? *random : engine::Random::Global();
    return list[static_cast<size_t>(from.Range(0, n))];
}

}  // namespace

void CollectionManager::Awake() {
    GameManager::Register(GameManager::CollectionManager, this);
}

void CollectionManager::Start() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timeEnd_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) {
            // OnTimeEnd reports timers by id, so other timers that end are ignored here.
            if (id == CollectionPromotionId) {
                FinishPromotion();
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
}

// Returns a copy, so callers may sort it or move elements out without touching the content. An
// unknown map or a missing ContentManager gives an empty list.
std::vector<Collection> CollectionManager::GetAllCollections(const std::string& mapId,
                                                             bool sortByOrder) const {
    std::vector<Collection> out;
    if (const ContentManager* content = Content("GetCollections")) {
        if (const std::vector<Collection>* list = content->GetCollections(mapId)) {
            out = *list;
        }
    }
    if (sortByOrder) {
        // The stable sort keeps collections with equal order values in their content sequence.
        std::stable_sort(out.begin(), out.end(), [](const Collection& a, const Collection& b) {
            return a.order < b.order;
        });
    }
    return out;
}

const Collection* CollectionManager::GetCollection(const std::string& mapId,
                                                   const std::string& collectionId) const {
    const ContentManager* content = Content("GetCollection");
    return content != nullptr ? content->GetCollection(mapId, collectionId) : nullptr;
}

// A collection with no stored level counts as level 1, the same value EnsureLevel would store.
int32_t CollectionManager::GetLevel(const std::string& collectionId) const {
    auto it = collectionLevel.find(collectionId);
    return it != collectionLevel.end() ? it->second : 1;
}

const CollectionItem* CollectionManager::GetItem(const std::string& itemId) const {
    // The held lists share these records, so one lookup answers for all of them.
    auto it = items.find(itemId);
    return it != items.end() ? it->second.get() : nullptr;
}

int32_t CollectionManager::GetItemCollect(const std::string& itemId) const {
    const CollectionItem* item = GetItem(itemId);
    return item != nullptr ? item->value : 0;
}

// Gives the units the item needs at the collection's current level, so the result changes once
// ObtainReward raises the level. An unknown collection or item gives 0.
int32_t CollectionManager::GetMaxValueItem(const std::string& collectionId,
                                           const std::string& itemId) const {
    if (const Collection* collection = GetCollection(GameManager::MapId, collectionId)) {
        for (const CollectionRequirement& item : collection->items) {
            if (item.id == itemId) {
                return item.HowMuchObtain(GetLevel(collectionId));
            }
        }
    }
    return 0;
}

// An unknown collection gives nullopt, while a known one whose rewards are all of type NONE gives
// an empty list. The values are those of the definition; ObtainReward multiplies them by the
// level.
std::optional<std::vector<CollectionReward>> CollectionManager::GetReward(
    const std::string& collectionId) const {
    const Collection* collection = GetCollection(GameManager::MapId, collectionId);
    if (collection == nullptr) {
        return std::nullopt;
    }
    std::vector<CollectionReward> out;
    for (const CollectionReward& reward : collection->rewards) {
        if (reward.type != Config::Resources::NONE) {
            out.push_back(reward);
        }
    }
    return out;
}

bool CollectionManager::IsCollectionCompleted(const std::string& collectionId) const {
    const Collection* collection = GetCollection(GameManager::MapId, collectionId);
    if (collection == nullptr) {
        return false;
    }
    const int32_t level = GetLevel(collectionId);
    // An item with surplus units still counts as filled. A collection without items passes as
    // completed, because all_of is true for an empty range.
    return std::all_of(collection->items.begin(), collection->items.end(),
                       [&](const CollectionRequirement& item) {
                           return GetItemCollect(item.id) >= item.HowMuchObtain(level);
                       });
}

std::vector<Collection> CollectionManager::GetUncompletedCollections() const {
    std::vector<Collection> out;
    for (Collection& collection : GetAllCollections(GameManager::MapId, true)) {
        if (!IsCollectionCompleted(collection.id)) {
            // Moving is fine here, as the loop runs over a temporary copy of the collections and
            // not over the content itself.
            out.push_back(std::move(collection));
        }
    }
    return out;
}

std::optional<Collection> CollectionManager::GetRandomUncompletedCollection() const {
    std::vector<Collection> list = GetUncompletedCollections();
    if (list.empty()) {
        return std::nullopt;
    }
    return Pick(list, nullptr);
}

int32_t CollectionManager::GetCollectedCount() const {
    int32_t count = 0;
    for (const Collection& collection : GetAllCollections(GameManager::MapId, false)) {
        const int32_t level = GetLevel(collection.id);
        int32_t ready = 0;
        for (const CollectionRequirement& item : collection.items) {
            const CollectionItem* held = GetItem(item.id);
            // The need is the base value times the level: a value of 3 at level 2 asks for 6
            // units. An item with no record does not count as ready.
            if (held != nullptr && held->value >= item.value * level) {
                ++ready;
            }
        }
        // A collection counts once the number of ready items reaches the threshold; its own item
        // total plays no part.
        if (ready >= ITEMS_FOR_COLLECTED) {
            ++count;
        }
    }
    return count;
}

// Searches the map's collections and returns the id of the first one that contains the item, or an
// empty string if none does.
std::string CollectionManager::GetCollectionNameByElementId(
    const std::string& mapId, const std::string& collectionElementId) const {
    for (const Collection& collection : GetAllCollections(mapId, false)) {
        for (const CollectionRequirement& item : collection.items) {
            if (item.id == collectionElementId) {
                return collection.id;
            }
        }
    }
    return std::string();
}

std::vector<CollectionRequirement> CollectionManager::AllItems(const std::string& mapId) const {
    std::vector<CollectionRequirement> out;
    for (const Collection& collection : GetAllCollections(mapId, false)) {
        out.insert(out.end(), collection.items.begin(), collection.items.end());
    }
    return out;
}

// Draws from the items of all the map's collections put together, so a collection with more items
// supplies more of the candidates. Held units are not considered.
std::optional<CollectionRequirement> CollectionManager::RandomCollectionItem(
    const std::string& mapId, engine::Random* random) const {
    std::vector<CollectionRequirement> all = AllItems(mapId);
    if (all.empty()) {
        return std::nullopt;
    }
    return Pick(all, random);
}

std::optional<CollectionRequirement> CollectionManager::RandomCollectionItemFromCollection(
    const std::string& mapId, const std::string& collectionId, engine::Random* random) const {
    const Collection* collection = GetCollection(mapId, collectionId);
    if (collection == nullptr || collection->items.empty()) {
        engine::Log::Warn("collections: \"{}\" has no items to draw from", collectionId);
        return std::nullopt;
    }
    return Pick(collection->items, random);
}

// Prefers items the player still lacks at the current level. When nothing is missing it falls back
// to a draw from the whole map, so the result is empty only if the map has no items.
std::optional<CollectionRequirement> CollectionManager::GetNecessaryCollectionItem(
    const std::string& mapId, engine::Random* random) const {
    std::vector<SortCollectionData> missing;
    for (const Collection& collection : GetAllCollections(mapId, false)) {
        const int32_t level = GetLevel(collection.id);
        for (const CollectionRequirement& item : collection.items) {
            const int32_t lacking = item.HowMuchObtain(level) - GetItemCollect(item.id);
            if (lacking > 0) {
                // An item enters the list once however many units it lacks: one that lacks 5 has a
                // single entry, just like one that lacks 1.
                missing.push_back({lacking, item});
            }
        }
    }
    if (missing.empty()) {
        return RandomCollectionItem(mapId, random);
    }
    return Pick(missing, random).CollectionRequirement;
}

CollectionManager::HeldCollection* CollectionManager::FindHeld(const std::string& collectionId) {
    for (HeldCollection& held : collections) {
        if (held.collectionId == collectionId) {
            return &held;
        }
    }
    return nullptr;
}

// Finds the held list or appends an empty one, so callers can add records without checking first.
// The map id stays empty here; SetData fills it in for loaded lists.
CollectionManager::HeldCollection& CollectionManager::HeldList(const std::string& collectionId) {
    if (HeldCollection* held = FindHeld(collectionId)) {
        return *held;
    }
    collections.push_back({collectionId, std::string(), {}, {}});
    return collections.back();
}

void CollectionManager::EnsureLevel(const std::string& collectionId) {
    // emplace leaves an existing entry alone, so a collection already at level 3 stays there.
    collectionLevel.emplace(collectionId, 1);
}

// Adds the amount to what is held and does not overwrite it: 3 held and an amount of 2 give 5.
// Listeners receive the new total, not the difference.
void CollectionManager::SetItemValue(const std::string& collectionId, const std::string& itemId,
                                     int32_t amount) {
    HeldCollection& held = HeldList(collectionId);
    auto it = items.find(itemId);
    int32_t units = 0;
    if (it == items.end()) {
        auto item = std::make_shared<CollectionItem>();
        item->id = itemId;
        item->value = amount;
        // The same shared record goes into the held list and the map. Lookups use the map and
        // saving uses the list, so a record put in just one of them would be lost to the other
        // side.
        held.items.push_back(item);
        items.emplace(itemId, item);
        EnsureLevel(collectionId);
        units = amount;
    } else {
        it->second->value += amount;
        units = it->second->value;
    }
    OnItemChange(itemId, units);
}

// Raises the item straight to the current level's need instead of adding units: with 6 needed, 4
// held becomes 6. It takes no currency; CollectionItemUI::BuyCollection does that after this call.
void CollectionManager::BuyItem(const std::string& collectionId,
                                const CollectionRequirement& requirement) {
    EnsureLevel(collectionId);
    HeldCollection& held = HeldList(collectionId);
    const int32_t needed = requirement.HowMuchObtain(GetLevel(collectionId));
    auto it = items.find(requirement.id);
    if (it == items.end()) {
        auto item = std::make_shared<CollectionItem>();
        item->id = requirement.id;
        held.items.push_back(item);
        it = items.emplace(requirement.id, item).first;
    }
    it->second->value = needed;
    OnItemChange(requirement.id, needed);
}

// Claims a collection: takes the used units, pays the rewards, raises the level, then announces,
// saves and reports. It does not test whether the collection is complete, so that is up to the
// caller. An unknown id on the current map changes nothing.
void CollectionManager::ObtainReward(const std::string& collectionId, bool withDiscount) {
    std::vector<Collection> all = GetAllCollections(GameManager::MapId, true);
    auto found = std::find_if(all.begin(), all.end(),
                              [&](const Collection& c) { return c.id == collectionId; });
    if (found == all.end()) {
        engine::Log::Warn("collections: no collection \"{}\" on map \"{}\" to claim", collectionId,
                          GameManager::MapId);
        return;
    }
    // Units above this level's need carry over to the next level.
    for (const CollectionRequirement& requirement : found->items) {
        auto it = items.find(requirement.id);
        if (it == items.end()) {
            continue;
        }
        CollectionItem& item = *it->second;
        // With 6 needed, 8 held leaves 2 for the next level. A discounted claim may come while
        // units are missing, so 4 held would give -2 and is set to 0 below. The need is read at
        // the old level, which is why the level is raised only later.
        item.value -= GetMaxValueItem(collectionId, requirement.id);
        if (withDiscount && item.value < 0) {
            item.value = 0;
        }
        OnItemChange(item.id, item.value);
    }
    const int32_t level = GetLevel(collectionId);
    PlayerManager* player = GameManager::PlayerManager.Get();
    // value_or returns the list by value, so it lives for the whole loop. Rewards grow with the
    // level being claimed: a value of 10 at level 3 pays 30.
    for (const CollectionReward& reward :
         GetReward(collectionId).value_or(std::vector<CollectionReward>{})) {
        if (player != nullptr) {
            player->AddResource(reward.type, reward.value * level, std::string(), true, false,
                                true);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddResource");
        }
    }
    // Has to come after the units and rewards, which both use the old level, and before the signal
    // and the save, so that listeners and the saved data get the new one.
    collectionLevel[collectionId] = level + 1;
    OnCollectionReceived(collectionId);
    if (player != nullptr) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    ReportClaim(collectionId, withDiscount);
}

// The two services are handled separately, so if one is absent it is logged and the other still
// gets its report.
void CollectionManager::ReportClaim(const std::string& collectionId, bool withDiscount) const {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportCollectCollection(collectionId);
        if (withDiscount) {
            analytics->ReportCollectionPromotion();
        }
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportCollectCollection");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportCollectCollection(collectionId);
        if (withDiscount) {
            orvo->ReportCollectionPromotion();
        }
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportCollectCollection");
    }
}

// Points into the content's own data and is null when the manager or the map's feature record is
// missing. Callers must handle null as well as an empty table.
const std::vector<PromotionForCollectionData>* CollectionManager::PromotionTable() const {
    const ContentManager* content = Content("GetAdditionalFeature");
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->promotionForCollectionData : nullptr;
}

// The saved index may not fit the current map's table, so it is checked against both ends and null
// is returned when it falls outside.
const PromotionForCollectionData* CollectionManager::CurrentPromotionRow() const {
    const std::vector<PromotionForCollectionData>* table = PromotionTable();
    const int32_t index = _currentPromotion.index;
    if (table == nullptr || index < 0 || index >= static_cast<int32_t>(table->size())) {
        return nullptr;
    }
    return &(*table)[static_cast<size_t>(index)];
}

// The discount is a fraction: 200 at 0.25 costs 150. In the default rounding mode halves go to the
// even number, so 25 at 0.5 gives 12 and 35 at 0.5 gives 18. The clamp keeps the result within
// int32_t, since converting a double beyond that range is undefined.
int32_t CollectionManager::PromotionPrice(int32_t missingPrice, float discount) {
    const double price = static_cast<double>(missingPrice) * (1.0 - static_cast<double>(discount));
    return static_cast<int32_t>(std::nearbyint(std::clamp(price, -2.0e9, 2.0e9)));
}

void CollectionManager::StartCountdown(int32_t seconds) {
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    const std::string id(CollectionPromotionId);
    // The old event is removed first, so that restarting the countdown does not leave an earlier
    // one under the same id.
    timers->RemoveTimeEvent(id, false);
    timers->AddTimeEvent(id, seconds);
}

// The caller must have checked that the table exists and that the index lies inside it, as neither
// is tested here. The end time is stored as an absolute time so the promotion can be resumed from
// a save: now 1000 and a row time of 600 give 1600. Announcing and saving are left to the caller.
void CollectionManager::BeginPromotion(const Collection& collection, int32_t index, int64_t now) {
    const std::vector<PromotionForCollectionData>& table = *PromotionTable();
    const int32_t seconds = table[static_cast<size_t>(index)].time;
    _currentPromotion.collectionId = collection.id;
    _currentPromotion.index = index;
    _currentPromotion.endTime = now + seconds;
    StartCountdown(seconds);
}

// Runs its work once per manager. SetData must come first, because it does not reset the flag and
// a promotion loaded later would not be picked up here.
void CollectionManager::StartPromotion() {
    if (_promotionInited) {
        return;
    }
    const std::vector<PromotionForCollectionData>* table = PromotionTable();
    const int64_t now = Common::UTCNowTimestamp();
    const int32_t rows = table != nullptr ? static_cast<int32_t>(table->size()) : 0;
    if (rows == 0) {
        // A map without a promotion table has no promotion (and nothing to index).
        engine::Log::Warn("collections: map \"{}\" has no promotion table", GameManager::MapId);
        _isPromotionActive = false;
    } else if (_currentPromotion.index < 0 || _currentPromotion.index >= rows) {
        if (std::optional<Collection> next = GetRandomUncompletedCollection()) {
            BeginPromotion(*next, 0, now);
        } else {
            _isPromotionActive = false;
        }
    } else if (_currentPromotion.endTime < now) {
        // It ran out while no countdown ran (the game was closed).
        if (std::optional<Collection> next = GetRandomUncompletedCollection()) {
            // Moves to the next row and wraps at the end: with 3 rows, index 2 leads to 0. The new
            // promotion gets its full time from now, without counting the time that passed since
            // the old one ended.
            BeginPromotion(*next, (_currentPromotion.index + 1) % rows, now);
        } else {
            _isPromotionActive = false;
        }
    } else if (_currentPromotion.collectionId.empty() ||
               IsCollectionCompleted(_currentPromotion.collectionId)) {
        _isPromotionActive = false;
    } else {
        // Still running, so the countdown gets just the time left: an end time of 5000 at 4400
        // leaves 600 seconds.
        StartCountdown(static_cast<int32_t>(_currentPromotion.endTime - now));
    }
    OnPromotionChanged();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    _promotionInited = true;
}

// Ends the current promotion and starts the next at once if a collection is still uncompleted. The
// new one is drawn at random from those, so the same collection can come up again.
void CollectionManager::FinishPromotion() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->RemoveTimeEvent(std::string(CollectionPromotionId), false);
    } else {
        GameManager::LogEmptySlot("TimeManager", "RemoveTimeEvent");
    }
    const std::vector<PromotionForCollectionData>* table = PromotionTable();
    const int32_t rows = table != nullptr ? static_cast<int32_t>(table->size()) : 0;
    std::optional<Collection> next = GetRandomUncompletedCollection();
    // With nothing to promote, the stored promotion data stays as it was; the flag is cleared and
    // listeners are told.
    if (!next || rows == 0) {
        _isPromotionActive = false;
        OnPromotionChanged();
        return;
    }
    // Steps to the next row and returns to 0 past the last one or from a negative index: with 3
    // rows, 1 leads to 2 and 2 leads to 0.
    const int32_t index = _currentPromotion.index + 1 >= rows || _currentPromotion.index < 0
                              ? 0
                              : _currentPromotion.index + 1;
    BeginPromotion(*next, index, Common::UTCNowTimestamp());
    _isPromotionActive = true;
    OnPromotionChanged();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

// Replaces the whole state, so nothing from an earlier load remains. A first load or null data
// leaves it empty, which reads as 0 units and level 1. No change signals are sent, so views that
// are already open need their own refresh.
void CollectionManager::SetData(const CollectionData* data, bool firstLoad) {
    collections.clear();
    items.clear();
    collectionLevel.clear();
    extra_ = {};
    _currentPromotion = PromotionForCollectionSaveData{};
    if (firstLoad || data == nullptr) {
        return;
    }
    extra_ = data->extra;
    for (const CollectionElement& element : data->collections) {
        HeldCollection& held = HeldList(element.collectionId);
        held.mapId = element.mapId;
        held.extra = element.extra;
        for (const CollectionItem& saved : element.collectionItem) {
            // One record is shared by the list and the map, as in SetItemValue. If an id appears
            // twice in the save, the map keeps the first record and lookups answer with that one.
            auto item = std::make_shared<CollectionItem>(saved);
            held.items.push_back(item);
            items.emplace(saved.id, item);
        }
        collectionLevel[element.collectionId] = element.collectionLevel;
    }
    if (data->promotion) {
        _currentPromotion = *data->promotion;
    }
}

// The counterpart of SetData. Records are copied by value, so later changes do not reach the
// returned data, and the extra fields are passed through as they were loaded.
CollectionData CollectionManager::ConvertCollectionToData() const {
    CollectionData data;
    data.extra = extra_;
    for (const HeldCollection& held : collections) {
        CollectionElement element;
        // The current map's id replaces the loaded one whenever it is set; the loaded id is kept
        // only while no map is chosen.
        element.mapId = GameManager::MapId.empty() ? held.mapId : GameManager::MapId;
        element.collectionId = held.collectionId;
        element.collectionLevel = GetLevel(held.collectionId);
        for (const std::shared_ptr<CollectionItem>& item : held.items) {
            element.collectionItem.push_back(*item);
        }
        element.extra = held.extra;
        data.collections.push_back(std::move(element));
    }
    data.promotion = _currentPromotion;
    return data;
}

}  // namespace game
