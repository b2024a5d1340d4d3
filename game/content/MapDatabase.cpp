/*
 * Implements index-based editing of one map's content rows. Most methods delegate to At, which
 * looks a row up, or EraseAt, which removes one, so bounds handling sits in those two helpers. The
 * shop and the flying objects are optional: their add methods create the holder on first use,
 * while removal, lookup and counting accept an unset one.
 */
#include "game/content/MapDatabase.h"

namespace game {

namespace {

// The result points into the vector itself, so adding or erasing rows can leave it dangling. The
// sign is tested before the cast, so a negative index never reaches the unsigned comparison.
template <typename T>
const T* At(const std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

// Later rows move down by one: after erasing index 1 of three rows, the old index 2 is found at 1.
template <typename T>
void EraseAt(std::vector<T>& list, int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        list.erase(list.begin() + index);
    }
}

}  // namespace

void MapDatabase::OnEnable() {
    // A non-empty id marks a map that already has content, so its rows stay. The id set below also
    // makes a second call do nothing.
    if (!id.empty()) {
        return;
    }
    id = "New Map";
    additionalFeature = AdditionalFeature{};
    sectors.clear();
    collections.clear();
    dialogs.clear();
    quests.clear();
    lootBoxs.clear();
    wheelsOfFortune.clear();
    effects.clear();
    gameEvents = GameEvents{};
    dailyRewards = DailyRewards{};
    mapDecorations = MapDecorations{};
}

void MapDatabase::RemoveSectorAt(int32_t index) {
    EraseAt(sectors, index);
}
const Sector* MapDatabase::GetSector(int32_t index) const {
    return At(sectors, index);
}
std::string MapDatabase::GetLocationId(int32_t sectorIndex, int32_t locationIndex) const {
    const Sector* sector = GetSector(sectorIndex);
    if (sector == nullptr) {
        return {};
    }
    const Location* location = At(sector->locations, locationIndex);
    return location != nullptr ? location->id : std::string();
}

void MapDatabase::RemoveCollectionAt(int32_t index) {
    EraseAt(collections, index);
}
const Collection* MapDatabase::GetCollectionAt(int32_t index) const {
    return At(collections, index);
}

void MapDatabase::RemoveDialogAt(int32_t index) {
    EraseAt(dialogs, index);
}
const Dialog* MapDatabase::GetDialogAt(int32_t index) const {
    return At(dialogs, index);
}

void MapDatabase::RemoveLootBox(int32_t index) {
    EraseAt(lootBoxs, index);
}
// Matches by address, not by content, so an equal copy held elsewhere removes nothing, and neither
// does null. The loop must end after the erase, because the rows behind have shifted.
void MapDatabase::RemoveLootBox(const LootBox* row) {
    for (size_t i = 0; i < lootBoxs.size(); ++i) {
        if (&lootBoxs[i] == row) {
            lootBoxs.erase(lootBoxs.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
const LootBox* MapDatabase::GetLootBoxAt(int32_t index) const {
    return At(lootBoxs, index);
}

void MapDatabase::AddShopItem() {
    if (!shop) {
        shop.emplace();
    }
    shop->items.emplace_back();
}
// Removing the last item leaves the shop set but empty; ShopItemsCount gives 0 for that and for an
// unset shop alike.
void MapDatabase::RemoveShopItemAt(int32_t index) {
    if (shop) {
        EraseAt(shop->items, index);
    }
}
const ShopItem* MapDatabase::GetShopItemAt(int32_t index) const {
    return shop ? At(shop->items, index) : nullptr;
}
int32_t MapDatabase::ShopItemsCount() const {
    return shop ? static_cast<int32_t>(shop->items.size()) : 0;
}

void MapDatabase::AddFlyingObject() {
    if (!flyingObjects) {
        flyingObjects.emplace();
    }
    flyingObjects->objects.emplace_back();
}
void MapDatabase::RemoveFlyingObjectAt(int32_t index) {
    if (flyingObjects) {
        EraseAt(flyingObjects->objects, index);
    }
}
const FlyingObject* MapDatabase::GetFlyingObjectAt(int32_t index) const {
    return flyingObjects ? At(flyingObjects->objects, index) : nullptr;
}
int32_t MapDatabase::FlyingObjectsCount() const {
    return flyingObjects ? static_cast<int32_t>(flyingObjects->objects.size()) : 0;
}

void MapDatabase::RemoveGameEventAt(int32_t index) {
    EraseAt(gameEvents.Events, index);
}
const GameEvent* MapDatabase::GetGameEventAt(int32_t index) const {
    return At(gameEvents.Events, index);
}

void MapDatabase::RemoveDailyRewardAt(int32_t index) {
    EraseAt(dailyRewards.Data, index);
}
const DailyRewardData* MapDatabase::GetDailyRewardAt(int32_t index) const {
    return At(dailyRewards.Data, index);
}

}  // namespace game
