/*
 * Keeps the item list in memory and answers questions about it by index. Awake registers the
 * component with GameManager so that others can find it, and Init fills the list through
 * MonetizrDatabase. Until Init succeeds the list is empty, and lookups give their "nothing"
 * values.
 */
#include "game/monetizr/MonetizrManager.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/platform/LocalBrandedGoods.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/GameManager.h"
#include "game/monetizr/MonetizrDatabase.h"

namespace game {

void MonetizrManager::Awake() {
    GameManager::Register(GameManager::MonetizrManager, this);
}

void MonetizrManager::Init() {
    engine::IoSystem* io = engine::IoSystem::Current();
    // Gives Load something to read from when there is no current IoSystem.
    engine::Resources fallback;
    std::optional<MonetizrDatabase> db =
        MonetizrDatabase::Load(io != nullptr ? io->resources() : fallback);
    // A failed load leaves the list as it was, so the count and the lookups keep working.
    if (db) {
        monetizrItems = std::move(db->monetizrList);
    }
}

// The one bounds check behind the id and stars lookups: with three items, 0 to 2 are valid, while
// -1 and 3 give null. The pointer leads into the vector, so it must not be kept across a change to
// the list.
const MonetizrItem* MonetizrManager::At(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= monetizrItems.size()) {
        return nullptr;
    }
    return &monetizrItems[static_cast<size_t>(index)];
}

int32_t MonetizrManager::GetMonetizrItemsCount() const {
    return static_cast<int32_t>(monetizrItems.size());
}

std::optional<std::string> MonetizrManager::GetMonetizrItemId(int32_t index) const {
    const MonetizrItem* item = At(index);
    return item != nullptr ? std::optional<std::string>(item->id) : std::nullopt;
}

int32_t MonetizrManager::GetMonetizrItemStars(int32_t index) const {
    const MonetizrItem* item = At(index);
    return item != nullptr ? item->stars : -1;
}

void MonetizrManager::ShowMonetizrProduct(const std::string& productId) {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    if (platform == nullptr) {
        engine::Log::Debug("branded goods: no platform services, \"{}\" not shown", productId);
        return;
    }
    platform->brandedGoods().ShowProduct(productId, false);
}

}  // namespace game
