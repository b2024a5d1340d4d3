#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The player's loot books: how many of each kind are unopened, and the
// mastery of each hidden-object location, which decides the book a rise of
// its stars brings (four normal books, then one special book, then none).
class LootBoxManager final : public engine::Component {
public:
    // The mastery level that earns the special book.
    static constexpr int32_t MAX_LEVEl = 5;
    static constexpr int32_t LAST_NORMAL_LEVEL = 4;

    // A kind's count changed: the kind and its new total.
    engine::Signal<LootBoxType, int32_t> OnLootBoxCountChange;
    engine::Signal<LootBoxType> OnOpenBook;
    // The price of the next redraw of an opened book; not saved.
    int32_t rerollCost = 0;

    // A play raised the location's stars: its mastery goes up by one and the
    // book of that level is given. Does not save; the scene saves right after.
    LootBoxType AddBox(const std::string& HOid);
    // The common grant of books: adds, saves, then tells the listeners.
    void BuyLootBox(LootBoxType type, int32_t value);
    // 0 for a kind never added.
    int32_t GetCount(LootBoxType type) const;
    // 0 for a location that never earned a book.
    int32_t GetMasteryLevel(const std::string& HOid) const;

    void LoadData(const LootBoxElementData& data);
    LootBoxElementData SaveData() const;

protected:
    void Awake() override;

private:
    int32_t& Count(LootBoxType type);
    void Add(LootBoxType type, int32_t value);

    // In the order entries were made: the save keeps it.
    std::vector<std::pair<LootBoxType, int32_t>> lootBoxCount;
    std::vector<std::pair<std::string, int32_t>> HOMasteryLevels;
};

}  // namespace game
